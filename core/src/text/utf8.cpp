#include "text/utf8.h"

#include <unicode/utf8.h>

namespace pelko::text {

bool is_valid_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    char32_t c;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
    } else {
      return false;
    }
    if (n - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) return false;
    if (length == 4 && (c < 0x10000 || c > 0x10FFFF)) return false;
    i += length;
  }
  return true;
}

char32_t next_code_point(std::string_view text, std::size_t& offset) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  const auto first = data[offset];
  if (first < 0x80) {
    ++offset;
    return first;
  }
  UChar32 c;
  U8_NEXT_UNSAFE(data, offset, c);
  return static_cast<char32_t>(c);
}

char32_t previous_code_point(std::string_view text, std::size_t& offset) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  if (data[offset - 1] < 0x80) return data[--offset];
  UChar32 c;
  U8_PREV_UNSAFE(data, offset, c);
  return static_cast<char32_t>(c);
}

void append_utf8(std::string& out, char32_t code_point) {
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, code_point);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

}  // namespace pelko::text
