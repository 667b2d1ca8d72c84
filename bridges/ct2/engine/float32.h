#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "aligned_vector.h"

namespace pelko::ct2 {

// Float32 weight rows [rows, cols] laid out once at load for the products: blocks of four rows,
// each block stored eight columns at a time (the first row's eight values, then the second's,
// and so on), so that a product reads the weights as one run of memory from start to end. The
// last block and the last eight columns are padded with zeros.
class PackedFloats {
 public:
  static constexpr size_t kBlockRows = 4, kChunk = 8;

  PackedFloats() = default;
  // From rows given one at a time: fill(r, row) writes row r's `cols` values.
  PackedFloats(size_t rows, size_t cols, const std::function<void(size_t, float*)>& fill);

  size_t rows() const { return rows_; }
  size_t cols() const { return cols_; }
  size_t padded_cols() const { return padded_cols_; }
  // Row r's `cols` values, in order.
  void row(size_t r, float* out) const;
  const float* block(size_t b) const { return values_.data() + b * kBlockRows * padded_cols_; }

 private:
  size_t rows_ = 0;
  size_t cols_ = 0;
  size_t padded_cols_ = 0;
  AlignedVector<float> values_;
};

// y[r·stride + c] = Σ_k x[r][k]·w[c][k] for every activation row r < rows (rows of w.cols()
// floats) and weight row c in [first, last): each block of weight rows read once for all
// activation rows.
void float32_products(const float* x, size_t rows, const PackedFloats& w, size_t first, size_t last, float* y,
                      size_t stride);

}  // namespace pelko::ct2
