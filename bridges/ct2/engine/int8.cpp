#include "int8.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace pelko::ct2 {
namespace {

int32_t dot_plain(const int8_t* a, const int8_t* b, size_t count) {
  int32_t total = 0;
  for (size_t i = 0; i < count; ++i) total += static_cast<int32_t>(a[i]) * b[i];
  return total;
}

// Widens 16 values at a time to int16 and multiplies pairs into int32 lanes: no saturation,
// unlike the unsigned-by-signed byte product.
__attribute__((target("avx2"))) int32_t dot_avx2(const int8_t* a, const int8_t* b, size_t count) {
  __m256i sum = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i wide_a = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)));
    const __m256i wide_b = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(wide_a, wide_b));
  }
  __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
  half = _mm_hadd_epi32(half, half);
  half = _mm_hadd_epi32(half, half);
  return _mm_cvtsi128_si32(half) + dot_plain(a + i, b + i, count - i);
}

}  // namespace

float quantise_row(const float* x, size_t count, int8_t* q, bool truncate) {
  float peak = 0;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(x[i]));
  const float scale = peak == 0 ? 1.0f : 127.0f / peak;
  for (size_t i = 0; i < count; ++i) {
    const float scaled = x[i] * scale;
    const float rounded = truncate ? std::trunc(scaled) : std::nearbyint(scaled);
    q[i] = static_cast<int8_t>(std::clamp(rounded, -127.0f, 127.0f));
  }
  return scale;
}

int32_t dot_int8(const int8_t* a, const int8_t* b, size_t count) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? dot_avx2(a, b, count) : dot_plain(a, b, count);
}

}  // namespace pelko::ct2
