#include "layout_fix/layout_fix/letters.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {

std::size_t letters_without_apostrophes(std::u32string_view word) {
  return static_cast<std::size_t>(std::count_if(word.begin(), word.end(), [](char32_t c) { return !is_apostrophe(c); }));
}

bool is_letter(char32_t c) {
  return (c < 0x80 && ((c | 0x20) >= U'a' && (c | 0x20) <= U'z')) || (c >= 0xAA && text::is_alphabetic(c));
}

bool is_upper_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && text::is_uppercase(c)); }

bool is_numeric(char32_t c) { return c >= 0xB2 && (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

bool is_word_char(char32_t c) {
  if (is_apostrophe(c)) return false;
  return is_letter(c) || (c >= U'0' && c <= U'9') || c == U'_' || is_numeric(c);
}

std::u32string lower_chars(char32_t c) {
  if (c < 0x80) return std::u32string(1, (c >= U'A' && c <= U'Z') ? c + 0x20 : c);
  std::string lowered;
  text::append_lower_case(lowered, c);
  return text::to_code_points(lowered);
}

std::u32string lower_chars(std::u32string_view text) {
  std::u32string lowered;
  lowered.reserve(text.size());
  for (const char32_t c : text) lowered += lower_chars(c);
  return lowered;
}

bool is_known_two_letter_cyrillic_word(std::uint8_t language, std::string_view word) {
  if (language == 1) return word == "ёж" || word == "эх" || word == "хэ" || word == "бэ";
  return language == 2 && word == "їж";
}

}  // namespace pelko::layout_fix
