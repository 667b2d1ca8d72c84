/*
 * Detects when generated text has got stuck and helps to show where. is_repetition_loop compares
 * token ids at the end of the list, then asks has_word_character about the pieces of one period,
 * so that repeated punctuation or spaces are let through. text_tail cuts the end of an answer for
 * the error text without splitting a UTF-8 character.
 */
#include "repetition.h"

#include <algorithm>
#include <cstdint>

namespace pelko::llama {
namespace {

constexpr int kLongestPeriod = 32;
constexpr int kRepeatedTokens = 24;
constexpr int kFewestRepetitions = 3;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool is_word_code_point(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c < 0xC0) {
    return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
           c == 0xBC || c == 0xBD || c == 0xBE;
  }
  if (c > 0x1EFFF) return false;
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kNotWords[] = {
      {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x2000, 0x206F}, {0x20A0, 0x20CF},
      {0x2190, 0x23FF}, {0x2500, 0x27BF}, {0x2E00, 0x2E7F}, {0x3000, 0x303F},
      {0xFE10, 0xFE6F}, {0xFEFF, 0xFEFF}, {0xFF01, 0xFF0F}, {0xFFFD, 0xFFFD}};
  // From 0xC0 up the test works by exclusion: a code point outside these ranges counts, so scripts
  // need no entries of their own.
  return std::none_of(std::begin(kNotWords), std::end(kNotWords),
                      [c](Range r) { return c >= r.first && c <= r.last; });
}

// Length of the UTF-8 sequence a start byte opens; 0 for a byte that cannot start one.
int sequence_length(unsigned char byte) {
  if (byte < 0x80) return 1;
  if ((byte & 0xE0) == 0xC0) return 2;
  if ((byte & 0xF0) == 0xE0) return 3;
  if ((byte & 0xF8) == 0xF0) return 4;
  return 0;
}

// Whether the window of the last `period * repetitions` tokens is copies of its first period.
bool repeats(const std::vector<int>& tokens, size_t period, size_t repetitions) {
  const size_t window = period * repetitions;
  if (tokens.size() < window) return false;
  // Comparing each token with the one a period earlier proves all copies equal. For 30 tokens,
  // period 2 and 12 repetitions, i runs from 8 to 29.
  for (size_t i = tokens.size() - window + period; i < tokens.size(); ++i) {
    if (tokens[i] != tokens[i - period]) return false;
  }
  return true;
}

}  // namespace

bool has_word_character(std::string_view piece) {
  size_t at = 0;
  while (at < piece.size()) {
    const auto lead = static_cast<unsigned char>(piece[at]);
    const int length = sequence_length(lead);
    if (length == 0) {
      ++at;
      continue;
    }
    if (at + length > piece.size()) return false;
    // Keeps the lead byte's payload bits. For the bytes D0 BF that is 0xD0 & 0x1F = 0x10, and the
    // loop makes it 0x10 << 6 | 0x3F = 0x43F, a Cyrillic letter.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    int taken = 1;
    for (; taken < length && is_continuation(static_cast<unsigned char>(piece[at + taken])); ++taken) {
      c = (c << 6) | (static_cast<unsigned char>(piece[at + taken]) & 0x3F);
    }
    if (taken < length) {
      // Only the lead byte is skipped, so the byte that broke the sequence is still read as a
      // possible start.
      ++at;
      continue;
    }
    if (is_word_code_point(c)) return true;
    at += length;
  }
  return false;
}

bool is_repetition_loop(const std::vector<int>& tokens, const std::vector<std::string>& pieces) {
  if (tokens.size() != pieces.size()) return false;
  for (size_t period = 1; period <= kLongestPeriod; ++period) {
    // The division rounds up: period 1 needs 24 copies, period 5 needs 5 (25 tokens), and from
    // period 8 on the minimum of 3 applies.
    const size_t repetitions =
        std::max<size_t>(kFewestRepetitions, (kRepeatedTokens + period - 1) / period);
    if (!repeats(tokens, period, repetitions)) continue;
    // One period of pieces is enough to look at, since the other copies are the same tokens.
    const size_t first = tokens.size() - period * repetitions;
    const bool wordy = std::any_of(pieces.begin() + first, pieces.begin() + first + period,
                                   [](const std::string& piece) { return has_word_character(piece); });
    if (wordy) return true;
  }
  return false;
}

std::string text_tail(std::string_view text, int n) {
  size_t start = text.size();
  for (int seen = 0; start > 0 && seen < n;) {
    --start;
    if (!is_continuation(static_cast<unsigned char>(text[start]))) ++seen;
  }
  std::string tail;
  for (char c : text.substr(start)) {
    if (c == '\n') {
      tail += "⏎";
    } else {
      tail += c;
    }
  }
  return tail;
}

}  // namespace pelko::llama
