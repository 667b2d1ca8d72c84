#pragma once

#include <cstddef>

namespace pelko::ct2 {

// y[r·stride + c] = Σ_k x[r][k]·w[c][k] for every activation row r < rows and weight row c in
// [first, last), rows of `cols` floats. The weights are read as stored, [out, in] row by row:
// four weight rows at a time, each block read once for all activation rows.
void float32_products(const float* x, size_t rows, const float* w, size_t cols, size_t first, size_t last, float* y,
                      size_t stride);

}  // namespace pelko::ct2
