#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// Two different languages among English, Russian and Ukrainian, as "en-ru" names them.
struct LanguagePair {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  bool operator==(const LanguagePair&) const = default;
};

// None when any text is not such a pair; the callers refuse the request then.
std::optional<std::vector<LanguagePair>> language_pairs_from_layouts(const std::vector<std::string>& texts);

// The other language of every pair that holds `language`, in pair order, duplicates kept.
std::vector<std::uint8_t> partner_language_in_pairs(std::uint8_t language, const std::vector<LanguagePair>& pairs);

// The layouts whose language belongs to some pair, in order.
std::vector<const DecodedLayout*> layouts_in_pairs(const std::vector<DecodedLayout>& layouts,
                                                   const std::vector<LanguagePair>& pairs);

}  // namespace pelko::layout_fix
