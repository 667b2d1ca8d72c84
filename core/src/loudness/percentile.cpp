/*
 * Reads a percentile out of an already sorted list.
 */
#include "loudness/percentile.h"

#include <cmath>

namespace pelko::loudness {

double percentile(std::span<const double> sorted, double p) {
  const double position = p * static_cast<double>(sorted.size() - 1);
  const double lower = std::floor(position);
  const double upper = std::ceil(position);
  // For {10, 20, 40} and p = 0.75 the position is 1.5, giving 20 + 20 × 0.5 = 30.
  const double low_value = sorted[static_cast<std::size_t>(lower)];
  return low_value + (sorted[static_cast<std::size_t>(upper)] - low_value) * (position - lower);
}

}  // namespace pelko::loudness
