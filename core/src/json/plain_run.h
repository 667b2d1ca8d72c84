#pragma once

#include <string_view>

#include "text/ascii_words.h"

namespace pelko::json {

// The length of the run at the start of `text` that a JSON text holds as it is: no quotation
// mark, no backslash, no control character U+0000..U+001F.
inline std::size_t plain_run(std::string_view text) {
  std::size_t i = 0;
  while (text.size() - i >= text::word_bytes) {
    const std::uint64_t word = text::load_word(text.data() + i);
    if (text::has_byte_below(word, 0x20) | text::has_byte(word, '"') | text::has_byte(word, '\\')) break;
    i += text::word_bytes;
  }
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == '"' || c == '\\') break;
    ++i;
  }
  return i;
}

}  // namespace pelko::json
