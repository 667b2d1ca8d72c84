/*
 * Compares the UTF-8 validator with the ICU decoder over all 65,536 pairs of lead and second byte,
 * each with five endings, so that sequences are met both complete and cut short, in mid-text and
 * at the end.
 */
#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <string>

#include "text/utf8.h"

namespace pelko::text {
namespace {

// The strict decoder of the Unicode library as the reference.
bool reference_valid(const std::string& bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  for (int32_t offset = 0; offset < length;) {
    UChar32 c;
    U8_NEXT(data, offset, length, c);
    // U8_NEXT advances offset itself and makes c negative for an ill-formed sequence.
    if (c < 0) return false;
  }
  return true;
}

TEST(Utf8, AgreesWithTheStrictDecoderOnEveryLeadAndSecondByte) {
  for (int lead = 0; lead < 256; ++lead) {
    for (int second = 0; second < 256; ++second) {
      // The literal is split after \xBF because the hex escape would otherwise take in the letters
      // a to f that follow.
      for (const char* tail : {"", "\x80", "\x80\xBF", "\x80\xBF" "abcdefgh", "a"}) {
        const std::string bytes = "abcdefghi" + std::string{static_cast<char>(lead), static_cast<char>(second)} + tail;
        ASSERT_EQ(is_valid_utf8(bytes), reference_valid(bytes)) << lead << ' ' << second << ' ' << tail;
      }
    }
  }
}

}  // namespace
}  // namespace pelko::text
