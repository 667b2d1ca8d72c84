#pragma once

#include <cstddef>
#include <vector>

namespace pelko::ct2 {

// Replaces a row of logits by their log-probabilities, in single precision.
void log_softmax(float* row, size_t size);

// The indices of the `k` largest values, largest first; equal values keep the lower index first.
std::vector<size_t> top_k(const float* values, size_t size, size_t k);

}  // namespace pelko::ct2
