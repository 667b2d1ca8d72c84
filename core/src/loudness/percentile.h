#pragma once

#include <span>

namespace pelko::loudness {

// The p-th fraction (0..1) of values sorted in ascending order: the value at position p × (n − 1),
// interpolated linearly between its two neighbours. The list must not be empty.
double percentile(std::span<const double> sorted, double p);

}  // namespace pelko::loudness
