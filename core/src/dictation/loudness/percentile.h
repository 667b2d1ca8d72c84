#pragma once

#include <optional>
#include <span>
#include <vector>

namespace pelko::loudness {

// The loudness values of the frames that have one, in ascending order.
std::vector<double> sorted_values(std::span<const std::optional<double>> frames);

// The p-th fraction (0..1) of values sorted in ascending order: the value at position p × (n − 1),
// interpolated linearly between its two neighbours. The list must not be empty.
double percentile(std::span<const double> sorted, double p);

}  // namespace pelko::loudness
