#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// The handful of very common short words (slang, abbreviations) of a language, compared byte for
// byte with a lookup form.
bool is_common_two_letter_word(std::uint8_t language, std::string_view lookup_form);

// A listed frequent or technical word, or one of the common short words.
bool is_frequent_or_short_listed(std::uint8_t language, std::u32string_view chars);

// The typed word counts as a word of the language. Short words are judged by the lists alone, since
// nearly any two keys spell something the host's spell checker accepts.
bool short_word_rule(std::u32string_view chars, std::uint8_t language, std::optional<bool> known);

// Interjections that a cut-off word ending in punctuation is tested against.
std::vector<std::u32string> two_letter_interjections();

// The typed two-letter word is one of the words with its letters swapped, or with one key hit beside
// the intended one.
bool two_letter_near_miss(const std::vector<std::u32string>& words, std::u32string_view typed,
                          const std::vector<std::uint16_t>& positions,
                          const std::unordered_map<char32_t, std::uint16_t>& letter_positions);

// The typed word is a word of the layout's frequency list, or a listed word lies one slip away from
// it. One key position per character.
bool suggestion_check(std::u32string_view chars, const std::vector<std::uint16_t>& positions,
                      const DecodedLayout& layout);

}  // namespace pelko::layout_fix
