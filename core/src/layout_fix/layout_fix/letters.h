#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelko::layout_fix {

// The four apostrophe-like characters (and the backtick) that every lookup key unifies to '.
constexpr bool is_apostrophe(char32_t c) {
  return c == U'\'' || c == U'`' || c == U'\u02BC' || c == U'\u2018' || c == U'\u2019';
}

// The characters of a word that are no apostrophe forms: the length that the short-word tests count.
std::size_t letters_without_apostrophes(std::u32string_view word);

// An ASCII letter, or from U+00AA on a character with the Unicode Alphabetic property.
bool is_letter(char32_t c);

// An ASCII capital, or from U+00C0 on a character with the Unicode Uppercase property.
bool is_upper_letter(char32_t c);

// From U+00B2 on, a character of the Unicode general category N (ASCII digits are asked for apart).
bool is_numeric(char32_t c);

// A letter, a digit or '_' — never an apostrophe form, although U+02BC is a letter to Unicode.
bool is_word_char(char32_t c);

// The full lower-case mapping of one character (one to three characters).
std::u32string lower_chars(char32_t c);

// Every character replaced by its full lower-case mapping.
std::u32string lower_chars(std::u32string_view text);

// The two-letter words of Russian ("ёж", "эх", "хэ", "бэ") and Ukrainian ("їж") that their lists lack.
bool is_known_two_letter_cyrillic_word(std::uint8_t language, std::string_view word);

}  // namespace pelko::layout_fix
