#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <unicode/utf8.h>

namespace pelko::text {

// Well-formed UTF-8 in the Unicode sense: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Decodes the code point that starts at `offset` of well-formed UTF-8 and moves `offset` past it.
inline char32_t next_code_point(std::string_view text, std::size_t& offset) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  if (data[offset] < 0x80) return data[offset++];
  UChar32 c;
  U8_NEXT_UNSAFE(data, offset, c);
  return static_cast<char32_t>(c);
}

// The first code point of non-empty well-formed UTF-8.
inline char32_t first_code_point(std::string_view text) {
  std::size_t offset = 0;
  return next_code_point(text, offset);
}

// Decodes the code point that ends at `offset` of well-formed UTF-8 and moves `offset` to its start.
inline char32_t previous_code_point(std::string_view text, std::size_t& offset) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  if (data[offset - 1] < 0x80) return data[--offset];
  UChar32 c;
  U8_PREV_UNSAFE(data, offset, c);
  return static_cast<char32_t>(c);
}

// Writes the UTF-8 form of a Unicode scalar value at `out`, which has room for four bytes, and
// answers the end of what it wrote.
inline char* write_utf8(char* out, char32_t code_point) {
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, code_point);
  return out + length;
}

// The length in UTF-16 code units of well-formed UTF-8: one per code point, two beyond U+FFFF.
inline std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    units += (byte & 0xC0) != 0x80;  // a lead byte starts a code point
    units += byte >= 0xF0;           // four-byte forms need a surrogate pair
  }
  return units;
}

inline void append_utf8(std::string& out, char32_t code_point) {
  char buffer[4];
  out.append(buffer, write_utf8(buffer, code_point));
}

}  // namespace pelko::text
