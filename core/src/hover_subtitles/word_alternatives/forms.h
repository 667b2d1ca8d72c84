#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::word_alternatives {

// The form in which two texts of one language are compared: composed, stress marks gone,
// trimmed, apostrophes unified, case-folded (not in German), "ё" as "е", a leading article
// dropped, Serbian in Latin letters.
std::string comparison_form(std::string_view text, std::string_view language);

// Whether the text's letters are in the language's script; none when the language is no code
// that the script rule knows.
std::optional<bool> text_fits_language(std::string_view text, std::string_view language);

// The word stands in the text as a whole word (for Han, Kana and Hangul: as a substring of two
// or more characters).
bool contains_whole_word(std::string_view text, std::string_view word);

// A digit, capitals only, or a capital after the first character.
bool looks_like_name_or_number(std::string_view text);

// Letters only, none of them Han, Kana or Hangul.
bool is_plain_alphabetic_word(std::string_view text);

// The text without the Latin and Cyrillic vowels.
std::string strip_vowels(std::string_view text);

// Unicode Normalization Form C.
std::string composed(std::string_view text);

// An upper-case letter: ASCII, or from U+00C0 on with the Uppercase property.
bool is_upper_case_letter(char32_t c);

}  // namespace pelko::word_alternatives
