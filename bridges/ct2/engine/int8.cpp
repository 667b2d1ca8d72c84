#include "int8.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace pelko::ct2 {
namespace {

constexpr size_t kBlock = 4;

void products_plain(const int8_t* x, size_t rows, const Int8Rows& w, size_t first, size_t last, int32_t* acc,
                    size_t stride) {
  for (size_t c = first; c < last; ++c) {
    const int8_t* row = w.q + c * w.cols;
    for (size_t r = 0; r < rows; ++r) {
      const int8_t* input = x + r * w.cols;
      int32_t total = 0;
      for (size_t k = 0; k < w.cols; ++k) total += static_cast<int32_t>(input[k]) * row[k];
      acc[r * stride + c] = total;
    }
  }
}

__attribute__((target("avx2"))) int32_t sum_lanes(__m256i v) {
  __m128i half = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  half = _mm_hadd_epi32(half, half);
  half = _mm_hadd_epi32(half, half);
  return _mm_cvtsi128_si32(half);
}

// |w| as unsigned bytes times x with w's sign: each product stays within 128·127, so the pairs
// the byte multiply-add sums into 16 bits never saturate (x never holds −128). N weight rows
// times R activation rows: independent sums, so that the multiply-adds need not wait for one
// another.
template <size_t N, size_t R>
__attribute__((target("avx2"))) void tile_avx2(const int8_t* x, const Int8Rows& w, size_t r0, size_t c0,
                                                int32_t* acc, size_t stride) {
  const size_t cols = w.cols, whole = cols / 32 * 32;
  const __m256i ones = _mm256_set1_epi16(1);
  __m256i sums[R][N];
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) sums[r][n] = _mm256_setzero_si256();
  for (size_t k = 0; k < whole; k += 32) {
    __m256i xv[R];
    #pragma GCC unroll 4
    for (size_t r = 0; r < R; ++r)
      xv[r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + (r0 + r) * cols + k));
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) {
      const __m256i wv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w.q + (c0 + n) * cols + k));
      const __m256i magnitude = _mm256_abs_epi8(wv);
      #pragma GCC unroll 4
      for (size_t r = 0; r < R; ++r) {
        const __m256i pairs = _mm256_maddubs_epi16(magnitude, _mm256_sign_epi8(xv[r], wv));
        sums[r][n] = _mm256_add_epi32(sums[r][n], _mm256_madd_epi16(pairs, ones));
      }
    }
  }
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) {
      const int8_t* input = x + (r0 + r) * cols;
      const int8_t* row = w.q + (c0 + n) * cols;
      int32_t total = sum_lanes(sums[r][n]);
      for (size_t k = whole; k < cols; ++k) total += static_cast<int32_t>(input[k]) * row[k];
      acc[(r0 + r) * stride + c0 + n] = total;
    }
}

// x + 128 as unsigned bytes times w, four products summed straight into 32 bits; the shift is
// taken back with 128·Σw per weight row. N weight rows times R activation rows, as above.
template <size_t N, size_t R>
__attribute__((target("avx512f,avx512bw,avx512vnni"))) void tile_vnni(const int8_t* x, const Int8Rows& w, size_t r0,
                                                                       size_t c0, int32_t* acc, size_t stride) {
  const size_t cols = w.cols;
  const __m512i shift = _mm512_set1_epi8(static_cast<char>(0x80));
  __m512i sums[R][N];
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) sums[r][n] = _mm512_setzero_si512();
  for (size_t k = 0; k < cols; k += 64) {
    // The tail's missing bytes load as zero weights, so whatever the input holds there adds nothing.
    const __mmask64 mask = cols - k >= 64 ? ~__mmask64{0} : (__mmask64{1} << (cols - k)) - 1;
    __m512i xv[R];
    #pragma GCC unroll 4
    for (size_t r = 0; r < R; ++r)
      xv[r] = _mm512_xor_si512(_mm512_maskz_loadu_epi8(mask, x + (r0 + r) * cols + k), shift);
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n) {
      const __m512i wv = _mm512_maskz_loadu_epi8(mask, w.q + (c0 + n) * cols + k);
      #pragma GCC unroll 4
      for (size_t r = 0; r < R; ++r) sums[r][n] = _mm512_dpbusd_epi32(sums[r][n], xv[r], wv);
    }
  }
  #pragma GCC unroll 4
  for (size_t r = 0; r < R; ++r)
    #pragma GCC unroll 4
    for (size_t n = 0; n < N; ++n)
      acc[(r0 + r) * stride + c0 + n] =
          sum_lanes(_mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xff, sums[r][n], 0),
                                     _mm512_maskz_extracti64x4_epi64(0xff, sums[r][n], 1))) -
          128 * w.sums[c0 + n];
}

// One block of weight rows against every activation row, R rows at a time.
template <size_t R, void (*Tile)(const int8_t*, const Int8Rows&, size_t, size_t, int32_t*, size_t),
          void (*Single)(const int8_t*, const Int8Rows&, size_t, size_t, int32_t*, size_t)>
void block(const int8_t* x, size_t rows, const Int8Rows& w, size_t c0, int32_t* acc, size_t stride) {
  size_t r = 0;
  for (; r + R <= rows; r += R) Tile(x, w, r, c0, acc, stride);
  for (; r < rows; ++r) Single(x, w, r, c0, acc, stride);
}

template <void (*Block4)(const int8_t*, size_t, const Int8Rows&, size_t, int32_t*, size_t),
          void (*Block1)(const int8_t*, size_t, const Int8Rows&, size_t, int32_t*, size_t)>
void products_blocked(const int8_t* x, size_t rows, const Int8Rows& w, size_t first, size_t last, int32_t* acc,
                      size_t stride) {
  const size_t ahead = std::max(last, w.rows);
  size_t c = first;
  for (; c + kBlock <= last; c += kBlock) {
    // The rows of the block after next start coming from memory while this block is computed.
    const size_t from = std::min(c + 2 * kBlock, ahead), to = std::min(c + 3 * kBlock, ahead);
    for (const int8_t* line = w.q + from * w.cols; line < w.q + to * w.cols; line += 64)
      _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
    Block4(x, rows, w, c, acc, stride);
  }
  for (; c < last; ++c) Block1(x, rows, w, c, acc, stride);
}

// The largest |x| of the first count / 8 · 8 values (0 for none); a NaN counts as 0, as in the
// scalar rule.
__attribute__((target("avx2"))) float peak_avx2(const float* x, size_t count) {
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  __m256 peaks = _mm256_setzero_ps();
  for (size_t i = 0; i + 8 <= count; i += 8)
    peaks = _mm256_max_ps(_mm256_and_ps(_mm256_loadu_ps(x + i), magnitude), peaks);
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, peaks);
  return *std::max_element(lanes, lanes + 8);
}

// Eight values scaled, rounded as the scalar code does (to nearest even, or toward zero) and
// clamped to ±127.
__attribute__((target("avx2"))) __m256i quantise8_avx2(const float* x, __m256 factor, bool truncate) {
  const __m256 scaled = _mm256_mul_ps(_mm256_loadu_ps(x), factor);
  const __m256 rounded = truncate ? _mm256_round_ps(scaled, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)
                                  : _mm256_round_ps(scaled, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(rounded, _mm256_set1_ps(-127.0f)), _mm256_set1_ps(127.0f)));
}

// The scalar rule 32 values at a time; returns how many values it did.
__attribute__((target("avx2"))) size_t quantise_avx2(const float* x, size_t count, float scale, int8_t* q,
                                                     bool truncate) {
  const __m256 factor = _mm256_set1_ps(scale);
  // Packing works within 128-bit lanes; the permutation puts the four groups back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i low_half =
        _mm256_packs_epi32(quantise8_avx2(x + i, factor, truncate), quantise8_avx2(x + i + 8, factor, truncate));
    const __m256i high_half = _mm256_packs_epi32(quantise8_avx2(x + i + 16, factor, truncate),
                                                 quantise8_avx2(x + i + 24, factor, truncate));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(low_half, high_half), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(q + i), bytes);
  }
  return i;
}

}  // namespace

float quantise_row(const float* x, size_t count, int8_t* q, bool truncate) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  float peak = avx2 ? peak_avx2(x, count) : 0;
  for (size_t i = avx2 ? count / 8 * 8 : 0; i < count; ++i) peak = std::max(peak, std::fabs(x[i]));
  const float scale = peak == 0 ? 1.0f : 127.0f / peak;
  const size_t done = avx2 ? quantise_avx2(x, count, scale, q, truncate) : 0;
  for (size_t i = done; i < count; ++i) {
    const float scaled = x[i] * scale;
    const float rounded = truncate ? std::trunc(scaled) : std::nearbyint(scaled);
    q[i] = static_cast<int8_t>(std::clamp(rounded, -127.0f, 127.0f));
  }
  return scale;
}

std::vector<Int8Kernel> int8_kernels() {
  std::vector<Int8Kernel> kernels{Int8Kernel::Plain};
  if (__builtin_cpu_supports("avx2")) kernels.push_back(Int8Kernel::Avx2);
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vnni"))
    kernels.push_back(Int8Kernel::Avx512Vnni);
  return kernels;
}

void int8_products(Int8Kernel kernel, const int8_t* x, size_t rows, const Int8Rows& w, size_t first, size_t last,
                   int32_t* acc, size_t stride) {
  switch (kernel) {
    case Int8Kernel::Plain:
      return products_plain(x, rows, w, first, last, acc, stride);
    case Int8Kernel::Avx2:
      return products_blocked<block<2, tile_avx2<kBlock, 2>, tile_avx2<kBlock, 1>>,
                              block<2, tile_avx2<1, 2>, tile_avx2<1, 1>>>(x, rows, w, first, last, acc, stride);
    case Int8Kernel::Avx512Vnni:
      return products_blocked<block<4, tile_vnni<kBlock, 4>, tile_vnni<kBlock, 1>>,
                              block<4, tile_vnni<1, 4>, tile_vnni<1, 1>>>(x, rows, w, first, last, acc, stride);
  }
}

}  // namespace pelko::ct2
