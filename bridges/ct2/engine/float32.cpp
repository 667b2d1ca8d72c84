#include "float32.h"

#include <immintrin.h>

#include <algorithm>

namespace pelko::ct2 {
namespace {

constexpr size_t kBlock = 4;

void products_plain(const float* x, size_t rows, const float* w, size_t cols, size_t first, size_t last, float* y,
                    size_t stride) {
  for (size_t c = first; c < last; ++c)
    for (size_t r = 0; r < rows; ++r) {
      float total = 0;
      for (size_t k = 0; k < cols; ++k) total += x[r * cols + k] * w[c * cols + k];
      y[r * stride + c] = total;
    }
}

__attribute__((target("avx2,fma"))) float sum_lanes(__m256 v) {
  __m128 half = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  half = _mm_add_ps(half, _mm_movehl_ps(half, half));
  half = _mm_add_ss(half, _mm_movehdup_ps(half));
  return _mm_cvtss_f32(half);
}

// N weight rows times R activation rows: N·R sums independent of each other, so that the
// multiply-adds need not wait for one another.
template <size_t N, size_t R>
__attribute__((target("avx2,fma"))) void tile_avx2(const float* x, const float* w, size_t cols, size_t r0, size_t c0,
                                                    float* y, size_t stride) {
  const size_t whole = cols / 8 * 8;
  __m256 sums[R][N];
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) sums[r][n] = _mm256_setzero_ps();
  for (size_t k = 0; k < whole; k += 8) {
    __m256 xv[R];
    #pragma GCC unroll 4
    for (size_t r = 0; r < R; ++r) xv[r] = _mm256_loadu_ps(x + (r0 + r) * cols + k);
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) {
      const __m256 wv = _mm256_loadu_ps(w + (c0 + n) * cols + k);
      #pragma GCC unroll 4
      for (size_t r = 0; r < R; ++r) sums[r][n] = _mm256_fmadd_ps(xv[r], wv, sums[r][n]);
    }
  }
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) {
      const float* input = x + (r0 + r) * cols;
      const float* row = w + (c0 + n) * cols;
      float total = sum_lanes(sums[r][n]);
      for (size_t k = whole; k < cols; ++k) total += input[k] * row[k];
      y[(r0 + r) * stride + c0 + n] = total;
    }
}

template <size_t N>
void block_avx2(const float* x, size_t rows, const float* w, size_t cols, size_t c0, float* y, size_t stride) {
  size_t r = 0;
  for (; r + 2 <= rows; r += 2) tile_avx2<N, 2>(x, w, cols, r, c0, y, stride);
  for (; r < rows; ++r) tile_avx2<N, 1>(x, w, cols, r, c0, y, stride);
}

}  // namespace

void float32_products(const float* x, size_t rows, const float* w, size_t cols, size_t first, size_t last, float* y,
                      size_t stride) {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (!avx2) return products_plain(x, rows, w, cols, first, last, y, stride);
  size_t c = first;
  for (; c + kBlock <= last; c += kBlock) {
    // The rows of the block after next start coming from memory while this block is computed.
    const size_t from = std::min(c + 2 * kBlock, last), to = std::min(c + 3 * kBlock, last);
    for (const float* line = w + from * cols; line < w + to * cols; line += 16)
      _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
    block_avx2<kBlock>(x, rows, w, cols, c, y, stride);
  }
  for (; c < last; ++c) block_avx2<1>(x, rows, w, cols, c, y, stride);
}

}  // namespace pelko::ct2
