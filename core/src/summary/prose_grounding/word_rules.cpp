/*
 * Small rules that trim a word to its letters and digits and recognise numbers and likely names.
 */
#include "summary/prose_grounding/word_rules.h"

#include "text/trim.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::summary {

std::string_view trim_non_alphanumeric(std::string_view word) {
  return text::trim(word, [](char32_t c) { return !text::is_alphanumeric(c); });
}

bool is_number_token(std::string_view token) {
  std::size_t digits = 0;
  // next_code_point moves offset forward, so the loop has no step of its own.
  for (std::size_t offset = 0; offset < token.size();) {
    const char32_t c = text::next_code_point(token, offset);
    if (c >= U'0' && c <= U'9') {
      ++digits;
    } else if (text::is_alphanumeric(c)) {
      return false;
    }
  }
  return digits >= 2;
}

bool is_name_like(std::string_view token, std::optional<std::string_view> previous_word) {
  if (token.empty() || !previous_word || !text::is_uppercase(text::first_code_point(token))) return false;
  // back() requires a preceding word that is not empty. The three marks are single bytes in UTF-8,
  // so comparing the last byte is enough.
  const char last = previous_word->back();
  return last != '.' && last != '!' && last != '?';
}

}  // namespace pelko::summary
