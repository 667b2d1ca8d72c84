#include "float32.h"

#include <immintrin.h>

#include <algorithm>
#include <utility>

namespace pelko::ct2 {
namespace {

constexpr size_t kPanelRows = PackedFloats::kPanelRows;
// Activation rows taken in one pass over a panel: two sums per row, twelve in all, with the
// panel's two vectors and a broadcast input value fill the sixteen vector registers.
constexpr size_t kPassRows = 6;
// How far ahead of the first pass the weights are asked for, in columns of a panel (a cache
// line each): the memory keeps working while the sums are computed, which the processor's own
// prefetching leaves it idle for.
constexpr size_t kAhead = 24;

void products_plain(const float* x, size_t rows, const PackedFloats& w, size_t first, size_t last, float* y,
                    size_t stride) {
  for (size_t c = first; c < last; ++c) {
    const float* panel = w.panel(c / kPanelRows) + c % kPanelRows;
    for (size_t r = 0; r < rows; ++r) {
      float total = 0;
      for (size_t k = 0; k < w.cols(); ++k) total += x[r * w.cols() + k] * panel[k * kPanelRows];
      y[r * stride + c] = total;
    }
  }
}

// The panel's sixteen weight rows times R activation rows from r0: every input value broadcast
// and multiplied into two vectors of sixteen sums, so that no sum needs adding across lanes.
// Outputs outside [first, last) are left as they are.
template <size_t R>
__attribute__((target("avx2,fma"))) void pass_avx2(const float* x, const PackedFloats& w, size_t r0, size_t p,
                                                    size_t first, size_t last, float* y, size_t stride) {
  const size_t cols = w.cols();
  const float* panel = w.panel(p);
  const float* input = x + r0 * cols;
  // Reading ahead stops at the last panel's end.
  const size_t columns_left = (w.panels() - p) * cols;
  __m256 sums[R][2];
  #pragma GCC unroll 6
  for (size_t r = 0; r < R; ++r) sums[r][0] = sums[r][1] = _mm256_setzero_ps();
  for (size_t k = 0; k < cols; ++k, panel += kPanelRows) {
    if (r0 == 0 && k + kAhead < columns_left)
      _mm_prefetch(reinterpret_cast<const char*>(panel + kAhead * kPanelRows), _MM_HINT_T0);
    const __m256 low = _mm256_load_ps(panel), high = _mm256_load_ps(panel + 8);
    #pragma GCC unroll 6
    for (size_t r = 0; r < R; ++r) {
      const __m256 value = _mm256_broadcast_ss(input + r * cols + k);
      sums[r][0] = _mm256_fmadd_ps(value, low, sums[r][0]);
      sums[r][1] = _mm256_fmadd_ps(value, high, sums[r][1]);
    }
  }
  const size_t c0 = p * kPanelRows;
  if (c0 >= first && c0 + kPanelRows <= last) {
    #pragma GCC unroll 6
    for (size_t r = 0; r < R; ++r) {
      _mm256_storeu_ps(y + (r0 + r) * stride + c0, sums[r][0]);
      _mm256_storeu_ps(y + (r0 + r) * stride + c0 + 8, sums[r][1]);
    }
    return;
  }
  alignas(32) float row[kPanelRows];
  #pragma GCC unroll 6
  for (size_t r = 0; r < R; ++r) {
    _mm256_store_ps(row, sums[r][0]);
    _mm256_store_ps(row + 8, sums[r][1]);
    for (size_t c = std::max(c0, first); c < std::min(c0 + kPanelRows, last); ++c)
      y[(r0 + r) * stride + c] = row[c - c0];
  }
}

template <size_t... R>
void pass_rows(size_t count, const float* x, const PackedFloats& w, size_t r0, size_t p, size_t first, size_t last,
               float* y, size_t stride, std::index_sequence<R...>) {
  ((count == R + 1 ? pass_avx2<R + 1>(x, w, r0, p, first, last, y, stride) : void()), ...);
}

}  // namespace

PackedFloats::PackedFloats(size_t rows, size_t cols, const std::function<void(size_t, float*)>& fill)
    : rows_(rows), cols_(cols) {
  values_.assign(panels() * kPanelRows * cols, 0.0f);
  std::vector<float> row(cols);
  for (size_t c = 0; c < rows; ++c) {
    fill(c, row.data());
    float* panel = values_.data() + c / kPanelRows * kPanelRows * cols + c % kPanelRows;
    for (size_t k = 0; k < cols; ++k) panel[k * kPanelRows] = row[k];
  }
}

void PackedFloats::row(size_t r, float* out) const {
  const float* from = panel(r / kPanelRows) + r % kPanelRows;
  for (size_t k = 0; k < cols_; ++k) out[k] = from[k * kPanelRows];
}

void float32_products(const float* x, size_t rows, const PackedFloats& w, size_t first, size_t last, float* y,
                      size_t stride) {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (!avx2) return products_plain(x, rows, w, first, last, y, stride);
  for (size_t p = first / kPanelRows; p * kPanelRows < last; ++p)
    for (size_t r = 0; r < rows; r += kPassRows)
      pass_rows(std::min(kPassRows, rows - r), x, w, r, p, first, last, y, stride,
                std::make_index_sequence<kPassRows>{});
}

}  // namespace pelko::ct2
