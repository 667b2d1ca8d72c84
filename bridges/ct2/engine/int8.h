#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelko::ct2 {

// Quantises one row to int8 with the scale 127 / max|x| (1 for an all-zero row), rounding
// half to even, or truncating toward zero for files written before rounding was used. Returns
// the scale: x ≈ q / scale. The values stay within ±127, which the products below rely on.
float quantise_row(const float* x, size_t count, int8_t* q, bool truncate);

// The ways to compute int8 products; every one gives the same exact int32 sums.
enum class Int8Kernel { Plain, Avx2, Avx512Vnni };
// The kernels this processor can run, the fastest last.
std::vector<Int8Kernel> int8_kernels();

// int8 weight rows [rows, cols] with what the products need besides the values.
struct Int8Rows {
  const int8_t* q;
  const int32_t* sums;  // Σ q per weight row
  size_t cols;
  // All the weight rows, so that reading ahead may run past a call's last row into the rows the
  // next call takes; with none given it stops at the last row.
  size_t rows = 0;
};

// acc[r·stride + c] = Σ_k x[r][k]·w[c][k] for every activation row r < rows (values within ±127,
// rows of `cols` bytes) and weight row c in [first, last): exact int32 sums. The weight rows are
// taken four at a time, each block read once for all activation rows.
void int8_products(Int8Kernel kernel, const int8_t* x, size_t rows, const Int8Rows& w, size_t first, size_t last,
                   int32_t* acc, size_t stride);

}  // namespace pelko::ct2
