/*
 * Splits a version text at its dots and reads each piece as a 64-bit number, giving up on the
 * whole text at the first bad piece.
 */
#include "text/version_numbers.h"

#include <limits>

namespace pelko::text {
namespace {

std::optional<std::int64_t> version_piece(std::string_view piece) {
  if (piece.empty()) return std::nullopt;
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  std::int64_t number = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tested before multiplying, because signed overflow is undefined: after 922337203685477580 a
    // 7 still fits and an 8 is refused.
    if (number > (largest - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

}  // namespace

std::optional<std::vector<std::int64_t>> parse_version_numbers(std::string_view text) {
  std::vector<std::int64_t> numbers;
  while (true) {
    const std::size_t dot = text.find('.');
    // Without a further dot the substring runs to the end, so "1." ends in an empty piece and is
    // refused.
    const auto number = version_piece(text.substr(0, dot));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (dot == std::string_view::npos) return numbers;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace pelko::text
