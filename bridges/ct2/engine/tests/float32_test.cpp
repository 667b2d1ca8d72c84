// The float32 products over weights packed at load, against plain sums: widths from one value
// up, weight rows around the sixteen-row panels, a column range that starts and ends inside a
// panel, and activation row counts around the six one pass takes. Small whole numbers keep
// every sum exact whatever the order of addition.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "float32.h"

namespace {

using pelko::ct2::PackedFloats;

TEST(Float32, PackedProductsMatchPlainSums) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> value(-8, 8);
  for (const size_t cols : {1, 7, 8, 9, 17, 64}) {
    for (const size_t out : {1, 5, 16, 17, 35}) {
      for (const size_t rows : {1, 4, 6, 7, 13}) {
        std::vector<float> x(rows * cols), w(out * cols);
        for (auto& v : x) v = static_cast<float>(value(random));
        for (auto& v : w) v = static_cast<float>(value(random));
        const PackedFloats packed(out, cols, [&](size_t c, float* row) {
          std::copy(w.begin() + static_cast<std::ptrdiff_t>(c * cols),
                    w.begin() + static_cast<std::ptrdiff_t>((c + 1) * cols), row);
        });
        std::vector<float> row(cols);
        for (size_t c = 0; c < out; ++c) {
          packed.row(c, row.data());
          EXPECT_EQ(row, std::vector<float>(w.begin() + c * cols, w.begin() + (c + 1) * cols)) << "row " << c;
        }
        const size_t first = out > 4 ? 1 : 0, last = out > 4 ? out - 1 : out;
        std::vector<float> y(rows * out, -1);
        pelko::ct2::float32_products(x.data(), rows, packed, first, last, y.data(), out);
        for (size_t r = 0; r < rows; ++r)
          for (size_t c = 0; c < out; ++c) {
            float expected = -1;
            if (c >= first && c < last) {
              expected = 0;
              for (size_t k = 0; k < cols; ++k) expected += x[r * cols + k] * w[c * cols + k];
            }
            EXPECT_EQ(y[r * out + c], expected) << "cols " << cols << " out " << out << " (" << r << ", " << c << ")";
          }
      }
    }
  }
}

}  // namespace
