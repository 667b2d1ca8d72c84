#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pelko::text {

// Eight bytes at a time, for the scanning loops over whole requests and answers.
inline constexpr std::size_t word_bytes = sizeof(std::uint64_t);

inline std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline constexpr std::uint64_t every_byte(std::uint8_t b) { return 0x0101010101010101ULL * b; }

// Nonzero when some byte of the word is below n (n <= 128); exact for the lowest such byte.
inline constexpr std::uint64_t has_byte_below(std::uint64_t word, std::uint8_t n) {
  return (word - every_byte(n)) & ~word & every_byte(0x80);
}

inline constexpr std::uint64_t has_byte(std::uint64_t word, std::uint8_t b) {
  return has_byte_below(word ^ every_byte(b), 1);
}

}  // namespace pelko::text
