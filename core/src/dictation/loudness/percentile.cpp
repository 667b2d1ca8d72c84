/*
 * Prepares loudness values and reads percentiles from them; sorted_values must run first, as
 * percentile does not sort.
 */
#include "dictation/loudness/percentile.h"

#include <algorithm>
#include <cmath>

namespace pelko::loudness {

std::vector<double> sorted_values(std::span<const std::optional<double>> frames) {
  std::vector<double> values;
  values.reserve(frames.size());
  for (const auto& frame : frames) {
    if (frame) values.push_back(*frame);
  }
  std::sort(values.begin(), values.end());
  return values;
}

double percentile(std::span<const double> sorted, double p) {
  // With 11 values and p = 0.95 the position is 9.5, halfway between indexes 9 and 10. An empty
  // list would wrap the size.
  const double position = p * static_cast<double>(sorted.size() - 1);
  const double lower = std::floor(position);
  const double upper = std::ceil(position);
  const double low_value = sorted[static_cast<std::size_t>(lower)];
  return low_value + (sorted[static_cast<std::size_t>(upper)] - low_value) * (position - lower);
}

}  // namespace pelko::loudness
