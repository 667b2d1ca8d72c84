#include "text/utf8.h"

#include <unicode/utf8.h>

#include "text/ascii_words.h"

namespace pelko::text {

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// The well-formed byte sequences of the Unicode standard: the second byte's range depends on
// the lead byte, which excludes overlong forms, surrogates and code points past U+10FFFF.
bool is_valid_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (n - i >= word_bytes && (load_word(bytes.data() + i) & every_byte(0x80)) == 0) {
      i += word_bytes;
      continue;
    }
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      ++i;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      if (n - i < 2 || !is_continuation(s[i + 1])) return false;
      i += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (n - i < 3) return false;
      const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
      const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
      if (s[i + 1] < low || s[i + 1] > high || !is_continuation(s[i + 2])) return false;
      i += 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      if (n - i < 4) return false;
      const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
      if (s[i + 1] < low || s[i + 1] > high || !is_continuation(s[i + 2]) || !is_continuation(s[i + 3])) {
        return false;
      }
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace pelko::text
