/*
 * Small helpers for word lookup: letter filters, the normalized key form, a walk over word spans,
 * and counting and comparing.
 */
#include "layout_fix/layout_fix/text_helpers.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {

std::optional<char32_t> letter_or_none(std::optional<char32_t> c) {
  if (c && is_letter(*c)) return c;
  return std::nullopt;
}

std::optional<char32_t> letter_in_script(std::optional<char32_t> c, std::uint8_t script) {
  if (!c || !is_letter(*c)) return std::nullopt;
  // A script number other than these two gives none, as does a letter outside the range.
  if (script == static_cast<std::uint8_t>(Script::latin) && *c < 0x80) return c;
  if (script == static_cast<std::uint8_t>(Script::cyrillic) && *c >= 0x400 && *c <= 0x4FF) return c;
  return std::nullopt;
}

void push_normalized_word(std::string& key, std::uint8_t language, std::u32string_view chars) {
  for (const char32_t c : chars) {
    if (is_apostrophe(c)) {
      key += '\'';
    } else if (language == ru && c == U'ё') {
      // Both spellings of a Russian word thus share one key. Ukrainian text keeps the letter, and
      // a capital Ё would pass through unchanged.
      key += "е";
    } else {
      text::append_utf8(key, c);
    }
  }
}

std::optional<std::pair<std::size_t, std::size_t>> WindowWalk::next_window_item() {
  while (start_ <= last_ && start_ < length_) {
    // With 3 words, starts 1 to 2 and `max_extra_` 1, the calls give (1,0), (1,1), (2,0), then
    // none: (2,1) would end past the list.
    if (extra_ <= max_extra_ && start_ + extra_ < length_) return std::pair(start_, extra_++);
    ++start_;
    extra_ = 0;
  }
  return std::nullopt;
}

std::size_t count_class_entries(std::span<const std::optional<std::uint8_t>> languages,
                                std::optional<std::uint8_t> language) {
  return static_cast<std::size_t>(std::count(languages.begin(), languages.end(), language));
}

bool lowercase_equals(std::string_view text, std::u32string_view chars) {
  // Only `text` is lowered here, so `chars` must already be in lower case to match.
  return lower_chars(text::to_code_points(text)) == chars;
}

}  // namespace pelko::layout_fix
