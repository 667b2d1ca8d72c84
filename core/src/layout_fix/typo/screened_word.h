#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/typo/profiles.h"

namespace pelko::layout_fix {

// A typed word that passed screening: what the choice, the scorer and the replace answer work from.
struct ScreenedWord {
  std::u32string typed;                 // every typed character, nothing trimmed
  std::vector<std::uint16_t> positions;  // of the keys of the trimmed word
  std::u32string lower;                 // the trimmed word in lower case
  const TypoProfile* profile = nullptr;
  const DecodedLayout* layout = nullptr;
  std::size_t start = 0;  // the trimmed word within `typed`, end exclusive
  std::size_t end = 0;
  char32_t boundary = 0;
  CaseClass case_class = lower_case;

  std::u32string_view trimmed() const { return std::u32string_view(typed).substr(start, end - start); }
};

}  // namespace pelko::layout_fix
