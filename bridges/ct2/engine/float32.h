#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "aligned_vector.h"

namespace pelko::ct2 {

// Float32 weight rows [rows, cols] laid out once at load for the products: panels of sixteen
// rows, each panel stored column by column (the sixteen rows' first values, then their second,
// and so on), so that a product reads the weights as one run of memory from start to end and
// each column's sixteen values fill two vectors. The last panel is padded with zero rows.
class PackedFloats {
 public:
  static constexpr size_t kPanelRows = 16;

  PackedFloats() = default;
  // From rows given one at a time: fill(r, row) writes row r's `cols` values.
  PackedFloats(size_t rows, size_t cols, const std::function<void(size_t, float*)>& fill);

  size_t rows() const { return rows_; }
  size_t cols() const { return cols_; }
  size_t panels() const { return (rows_ + kPanelRows - 1) / kPanelRows; }
  // Row r's `cols` values, in order.
  void row(size_t r, float* out) const;
  const float* panel(size_t p) const { return values_.data() + p * kPanelRows * cols_; }

 private:
  size_t rows_ = 0;
  size_t cols_ = 0;
  AlignedVector<float> values_;
};

// y[r·stride + c] = Σ_k x[r][k]·w[c][k] for every activation row r < rows (rows of w.cols()
// floats) and weight row c in [first, last): each panel of weight rows read once for up to six
// activation rows, a beam's rows in one pass.
void float32_products(const float* x, size_t rows, const PackedFloats& w, size_t first, size_t last, float* y,
                      size_t stride);

}  // namespace pelko::ct2
