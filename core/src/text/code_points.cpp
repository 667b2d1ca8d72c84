/*
 * Both conversions allocate for the longest possible result, fill it, then cut it to the length
 * written.
 */
#include "text/code_points.h"

#include "text/utf8.h"

namespace pelko::text {

std::u32string to_code_points(std::string_view text) {
  // Each code point takes at least one byte, so the byte count is room enough.
  std::u32string code_points(text.size(), U'\0');
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size();) code_points[count++] = next_code_point(text, offset);
  code_points.resize(count);
  return code_points;
}

std::string to_utf8(std::u32string_view code_points) {
  std::string text(code_points.size() * 4, '\0');
  char* out = text.data();
  for (const char32_t c : code_points) out = write_utf8(out, c);
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace pelko::text
