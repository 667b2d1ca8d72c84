#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace pelko::number {

// A double as an unsigned integer, truncated toward zero: negative values and NaN give 0, values
// beyond the range give its largest value.
inline std::uint64_t saturating_unsigned(double value) {
  constexpr double past_largest = 18446744073709551616.0;  // 2^64
  if (!(value > 0)) return 0;
  if (value >= past_largest) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

}  // namespace pelko::number
