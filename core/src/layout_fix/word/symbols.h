#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/word_request/word_request.h"

namespace pelko::layout_fix {

// Keys of a Cyrillic layout that meant punctuation of the English one: "бю" typed for "<>".
struct SymbolsReading {
  std::u32string leading;
  std::u32string trailing;
  std::u32string core;  // as typed
  std::string symbols;  // what the core keys give in the English layout
  std::uint8_t language = 0;
  std::optional<char32_t> boundary_char;
};

std::optional<SymbolsReading> symbols_rule(const WordRequest& request);

// The reading without its boundary character; `glued` when the word follows a visible character.
std::optional<SymbolsReading> word_symbols_rule(const std::vector<DecodedLayout>& layouts,
                                                const std::vector<LanguagePair>& pairs, const DecodedLayout& active,
                                                const std::vector<KeyCode>& keys, bool glued,
                                                const std::vector<std::string>& skip_layouts,
                                                const std::vector<std::string>& never_words);

// The leading symbols, the middle text and the trailing symbols as one text.
std::string format_edit_note(const SymbolsReading& reading, std::string_view middle);

}  // namespace pelko::layout_fix
