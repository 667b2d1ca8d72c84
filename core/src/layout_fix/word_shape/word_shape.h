#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelko::layout_fix {

// The span of a token without its leading and trailing non-word characters; (length, length) when
// it holds no word character.
std::pair<std::size_t, std::size_t> word_core_span(std::u32string_view chars);

// The form in which words are compared: a capitalised word keeps its capital, anything else is
// lower-cased one character for one character.
std::string lowercase_word_string(std::u32string_view chars);

// A web address by its beginning, its "://" or its top-level domain (case-sensitive).
bool looks_like_url(std::string_view text);

// The token's letters hold a combination never seen in Russian or Ukrainian, and none that the other
// of the two would explain: such letters beside digits are no Cyrillic word typed wrong.
bool letters_unlike_cyrillic(std::u32string_view chars, std::uint8_t language);

// Two key positions (row × 16 + column) that lie side by side on a staggered keyboard.
bool keys_are_neighbours(std::uint16_t first, std::uint16_t second);

// The texts differ in exactly one character, and the typed key there is a neighbour of the key that
// types the other text's character.
bool one_adjacent_key_apart(std::u32string_view typed, const std::vector<std::uint16_t>& typed_positions,
                            std::u32string_view other,
                            const std::unordered_map<char32_t, std::uint16_t>& other_positions);

// Letter case: 2 when a letter after the first letter is upper-case, 1 when only the first is, 0 else.
int letters_of(std::u32string_view chars);

// The letters that tell Russian and Ukrainian apart: Ukrainian і ї є ґ, Russian (and any other) ы ъ э,
// with ё for Russian only.
std::u32string_view language_word_chars(std::uint8_t language);

// At least one letter.
bool has_letter(std::u32string_view chars);

// Of "digits", "url", "code" and "caps", in this order, those the word shows; "short" alone for an
// empty word.
std::vector<std::string_view> word_kind_tags(std::u32string_view chars);

// The first of "digits", "url", "code", "caps" (or "short" for an empty word) that keeps the word
// from being converted in the active language; none when it may be converted.
std::optional<std::string_view> word_blocking_kind(std::u32string_view chars, std::uint8_t active_language,
                                                   bool abbreviation);

// An English word with an apostrophe in a place where English puts one ("don't", "we're", "o'clock").
bool english_apostrophe_ok(std::string_view word);

}  // namespace pelko::layout_fix
