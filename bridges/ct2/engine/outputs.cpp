/*
 * Turns a product's raw outputs into finished float32 values: int32 sums are scaled back, then an
 * optional bias is added and an optional activation applied. dequantise and finish_outputs are the
 * ways in, and both pick an AVX2 pass or a scalar loop by asking avx2(). The AVX2 passes walk each
 * row eight columns at a time, with one Columns mask shared by the loads, the bias and the store,
 * while the scalar loops go through finish1. Either way only columns [first, last) of a row are
 * written, so a caller can finish a row in separate ranges.
 */
#include "outputs.h"

#include "vector_exp.h"

#include <algorithm>
#include <cmath>

namespace pelko::ct2 {
namespace {

// √(2/π), the root taken over the whole quotient. The scalar tanh form uses it as it is; the
// vector form doubles it, because 1 + tanh u = 2·σ(2u).
constexpr float kSqrt2OverPi = 0.7978845608028654f;

// v·σ(z), with e^−|z| so that the exponential never overflows.
__attribute__((target("avx2,fma"))) __m256 times_sigmoid(__m256 v, __m256 z) {
  // −0.0f has only its sign bit set, so andnot clears the sign and leaves |z|.
  const __m256 magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), z);
  const __m256 t = exp_avx2(_mm256_sub_ps(_mm256_setzero_ps(), magnitude));
  const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_add_ps(_mm256_set1_ps(1.0f), t));
  const __m256 positive = _mm256_cmp_ps(z, _mm256_setzero_ps(), _CMP_GE_OQ);
  // With t = e^−|z|, σ(z) is 1/(1 + t) for z ≥ 0 and t/(1 + t) below zero. For z = −2, t is 0.1353
  // and the second form gives 0.1192.
  return _mm256_mul_ps(v, _mm256_blendv_ps(_mm256_mul_ps(t, inverse), inverse, positive));
}

// The activations of the σ form, x·σ(a·x) and tanh's 0.5·x·(1 + tanh u) = x·σ(2u), vectorised;
// the erf form lane by lane.
__attribute__((target("avx2,fma"))) __m256 activate_avx2(Activation activation, __m256 v) {
  switch (activation) {
    case Activation::Relu:
      return _mm256_max_ps(v, _mm256_setzero_ps());
    case Activation::Swish:
      return times_sigmoid(v, v);
    case Activation::GeluSigmoid:
      return times_sigmoid(v, _mm256_mul_ps(_mm256_set1_ps(1.702f), v));
    case Activation::GeluTanh: {
      const __m256 cube = _mm256_mul_ps(_mm256_mul_ps(v, v), v);
      const __m256 u = _mm256_fmadd_ps(_mm256_set1_ps(0.044715f), cube, v);
      return times_sigmoid(v, _mm256_mul_ps(_mm256_set1_ps(2 * kSqrt2OverPi), u));
    }
    case Activation::Gelu:
      break;
  }
  // The aligned store and load below fault on an address that is not a multiple of 32. All eight
  // lanes are computed, even those a masked store later drops.
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, v);
  for (float& lane : lanes) lane = activate(activation, lane);
  return _mm256_load_ps(lanes);
}

// Eight columns from c on, or the `count` left: the lanes past them are neither read nor written.
struct Columns {
  size_t count;
  __m256i mask;
};

// Needs c < last: the subtraction is unsigned and would wrap. With c = 18 and last = 19 the count
// is 1, and only lane 0 of the mask is set.
__attribute__((target("avx2,fma"))) Columns columns_from(size_t c, size_t last) {
  const size_t count = std::min<size_t>(8, last - c);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return {count, _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), lanes)};
}

__attribute__((target("avx2,fma"))) __m256 load(const float* p, const Columns& columns) {
  return columns.count == 8 ? _mm256_loadu_ps(p) : _mm256_maskload_ps(p, columns.mask);
}

__attribute__((target("avx2,fma"))) void store(float* p, __m256 v, const Columns& columns) {
  if (columns.count == 8)
    _mm256_storeu_ps(p, v);
  else
    _mm256_maskstore_ps(p, columns.mask, v);
}

// The bias and the activation of eight outputs.
__attribute__((target("avx2,fma"))) __m256 finish8(__m256 v, size_t c, const Columns& columns,
                                                   const OutputRule& rule) {
  // The bias is indexed by the column itself, not by its distance from the first column of the
  // range.
  if (rule.bias != nullptr) v = _mm256_add_ps(v, load(rule.bias + c, columns));
  return rule.activation ? activate_avx2(*rule.activation, v) : v;
}

// Multiplies and divides in the same order as the scalar code, without fused multiply-adds.
__attribute__((target("avx2,fma"))) void dequantise_avx2(const int32_t* acc, size_t rows, size_t stride,
                                                         size_t first, size_t last, const float* inverse,
                                                         const float* scales, const OutputRule& rule, float* y) {
  for (size_t r = 0; r < rows; ++r) {
    const __m256 factor = _mm256_set1_ps(inverse[r]);
    for (size_t c = first; c < last; c += 8) {
      const Columns columns = columns_from(c, last);
      const int32_t* in = acc + r * stride + c;
      const __m256i sums = columns.count == 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in))
                                              : _mm256_maskload_epi32(in, columns.mask);
      // The lanes past the last column divide by one rather than by whatever a masked load gives.
      const __m256 scale = _mm256_blendv_ps(_mm256_set1_ps(1.0f), load(scales + c, columns),
                                            _mm256_castsi256_ps(columns.mask));
      // One factor per row, one divisor per column: a sum of 6 with inverse 0.5 and scale 2 gives
      // 1.5. Sums beyond 2^24 may round in the conversion to float32.
      const __m256 v = _mm256_div_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), factor), scale);
      store(y + r * stride + c, finish8(v, c, columns, rule), columns);
    }
  }
}

__attribute__((target("avx2,fma"))) void finish_avx2(float* y, size_t rows, size_t stride, size_t first, size_t last,
                                                     const OutputRule& rule) {
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = first; c < last; c += 8) {
      const Columns columns = columns_from(c, last);
      float* out = y + r * stride + c;
      store(out, finish8(load(out, columns), c, columns, rule), columns);
    }
}

float finish1(float v, size_t c, const OutputRule& rule) {
  if (rule.bias != nullptr) v += rule.bias[c];
  return rule.activation ? activate(*rule.activation, v) : v;
}

bool avx2() {
  // Asked once per process. Both features are checked because the functions above are compiled for
  // both, and a processor lacking either would stop on an illegal instruction.
  static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return supported;
}

}  // namespace

float activate(Activation activation, float v) {
  switch (activation) {
    case Activation::Relu:
      return std::max(v, 0.0f);
    case Activation::GeluTanh:
      return 0.5f * v * (1.0f + std::tanh(kSqrt2OverPi * (v + 0.044715f * v * v * v)));
    case Activation::Swish:
      // For very negative v the exponential becomes infinite and the quotient −0, which is still
      // the right limit: at v = −100, e^100 is past the float32 range.
      return v / (1.0f + std::exp(-v));
    case Activation::Gelu:
      return 0.5f * v * (1.0f + std::erf(v / std::sqrt(2.0f)));
    case Activation::GeluSigmoid:
      return v / (1.0f + std::exp(-1.702f * v));
  }
  // Reached only by a value outside the enumeration, which leaves v unchanged.
  return v;
}

void dequantise(const int32_t* acc, size_t rows, size_t stride, size_t first, size_t last, const float* inverse,
                const float* scales, const OutputRule& rule, float* y) {
  if (avx2()) return dequantise_avx2(acc, rows, stride, first, last, inverse, scales, rule, y);
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = first; c < last; ++c)
      y[r * stride + c] = finish1(static_cast<float>(acc[r * stride + c]) * inverse[r] / scales[c], c, rule);
}

void finish_outputs(float* y, size_t rows, size_t stride, size_t first, size_t last, const OutputRule& rule) {
  if (avx2()) return finish_avx2(y, rows, stride, first, last, rule);
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = first; c < last; ++c) y[r * stride + c] = finish1(y[r * stride + c], c, rule);
}

}  // namespace pelko::ct2
