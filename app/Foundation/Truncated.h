#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A number as a 32-bit integer, truncated toward zero and saturated; NaN is 0.
inline std::int32_t Truncated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// A number as a 32-bit integer, rounded with a half going to the even neighbour and saturated;
// NaN is 0.
inline std::int32_t Rounded(double value) { return Truncated(std::nearbyint(value)); }
