#include "float32.h"

#include <immintrin.h>

#include <algorithm>

namespace pelko::ct2 {
namespace {

constexpr size_t kBlockRows = PackedFloats::kBlockRows, kChunk = PackedFloats::kChunk;

// Where value k of row n of a block lies in the block.
size_t offset_in_block(size_t n, size_t k) { return k / kChunk * kBlockRows * kChunk + n * kChunk + k % kChunk; }

void products_plain(const float* x, size_t rows, const PackedFloats& w, size_t first, size_t last, float* y,
                    size_t stride) {
  for (size_t c = first; c < last; ++c) {
    const float* block = w.block(c / kBlockRows);
    for (size_t r = 0; r < rows; ++r) {
      float total = 0;
      for (size_t k = 0; k < w.cols(); ++k) total += x[r * w.cols() + k] * block[offset_in_block(c % kBlockRows, k)];
      y[r * stride + c] = total;
    }
  }
}

__attribute__((target("avx2,fma"))) float sum_lanes(__m256 v) {
  __m128 half = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  half = _mm_add_ps(half, _mm_movehl_ps(half, half));
  half = _mm_add_ss(half, _mm_movehdup_ps(half));
  return _mm_cvtss_f32(half);
}

// The block's four weight rows times R activation rows: 4·R sums independent of each other, so
// that the multiply-adds need not wait for one another. The activation rows' last eight columns
// are loaded masked where they end early; the weights there are zeros.
template <size_t R>
__attribute__((target("avx2,fma"))) void tile_avx2(const float* x, const PackedFloats& w, size_t r0, size_t b,
                                                    size_t first, size_t last, float* y, size_t stride) {
  const size_t cols = w.cols();
  const float* block = w.block(b);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(cols % kChunk)), lanes);
  __m256 sums[R][kBlockRows];
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < kBlockRows; ++n) sums[r][n] = _mm256_setzero_ps();
  for (size_t k = 0; k < cols; k += kChunk, block += kBlockRows * kChunk) {
    __m256 xv[R];
    #pragma GCC unroll 4
    for (size_t r = 0; r < R; ++r) {
      const float* input = x + (r0 + r) * cols + k;
      xv[r] = k + kChunk <= cols ? _mm256_loadu_ps(input) : _mm256_maskload_ps(input, tail);
    }
    #pragma GCC unroll 4
    for (size_t n = 0; n < kBlockRows; ++n) {
      const __m256 wv = _mm256_loadu_ps(block + n * kChunk);
      #pragma GCC unroll 4
      for (size_t r = 0; r < R; ++r) sums[r][n] = _mm256_fmadd_ps(xv[r], wv, sums[r][n]);
    }
  }
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < kBlockRows; ++n) {
      const size_t c = b * kBlockRows + n;
      if (c >= first && c < last) y[(r0 + r) * stride + c] = sum_lanes(sums[r][n]);
    }
}

}  // namespace

PackedFloats::PackedFloats(size_t rows, size_t cols, const std::function<void(size_t, float*)>& fill)
    : rows_(rows), cols_(cols), padded_cols_((cols + kChunk - 1) / kChunk * kChunk) {
  const size_t blocks = (rows + kBlockRows - 1) / kBlockRows;
  values_.assign(blocks * kBlockRows * padded_cols_, 0.0f);
  std::vector<float> row(cols);
  for (size_t c = 0; c < rows; ++c) {
    fill(c, row.data());
    float* block = values_.data() + c / kBlockRows * kBlockRows * padded_cols_;
    for (size_t k = 0; k < cols; ++k) block[offset_in_block(c % kBlockRows, k)] = row[k];
  }
}

void PackedFloats::row(size_t r, float* out) const {
  const float* from = block(r / kBlockRows) + r % kBlockRows * kChunk;
  for (size_t k = 0; k < cols_; k += kChunk, from += kBlockRows * kChunk)
    std::copy(from, from + std::min(kChunk, cols_ - k), out + k);
}

void float32_products(const float* x, size_t rows, const PackedFloats& w, size_t first, size_t last, float* y,
                      size_t stride) {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (!avx2) return products_plain(x, rows, w, first, last, y, stride);
  for (size_t b = first / kBlockRows; b * kBlockRows < last; ++b) {
    size_t r = 0;
    for (; r + 2 <= rows; r += 2) tile_avx2<2>(x, w, r, b, first, last, y, stride);
    for (; r < rows; ++r) tile_avx2<1>(x, w, r, b, first, last, y, stride);
  }
}

}  // namespace pelko::ct2
