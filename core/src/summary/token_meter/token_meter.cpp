/*
 * Estimates token counts in one pass over UTF-8 text, either from character classes or from words.
 */
#include "summary/token_meter/token_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::summary {

std::uint64_t character_tokens(std::string_view text, double ascii_per_token, double other_per_token) {
  std::uint64_t ascii = 0;
  std::uint64_t other = 0;
  for (const char byte : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and count them as
    // ASCII.
    const auto b = static_cast<unsigned char>(byte);
    if (b < 0x80) ++ascii;
    else if ((b & 0xC0) != 0x80) ++other;  // the lead byte of a multi-byte character
  }
  // Rounded once, after adding: four ASCII and two other characters at 2.0 and 1.0 give 2 + 2 = 4.
  const double tokens = std::ceil(static_cast<double>(ascii) / std::max(ascii_per_token, min_characters_per_token) +
                                  static_cast<double>(other) / std::max(other_per_token, min_characters_per_token));
  constexpr double past_largest = 18446744073709551616.0;  // 2^64
  // Converting a double outside the integer's range is undefined, so this test must come first.
  if (tokens >= past_largest) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(tokens);
}

std::uint64_t word_tokens(std::string_view text) {
  std::uint64_t words = 0;
  bool in_word = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const bool space = text::is_white_space(text::next_code_point(text, offset));
    // Counts a word at its first character, so repeated spaces add nothing.
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

}  // namespace pelko::summary
