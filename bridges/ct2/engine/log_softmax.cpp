/*
 * Turns a row of logits into log-probabilities in place and picks the indices of its largest
 * values. Both jobs work eight floats at a time where the processor has AVX2 and FMA, and fall
 * back to plain loops otherwise. The vector functions are compiled for those instructions by
 * attribute, so they must be reached only behind the processor test, whose answer is kept after
 * the first call.
 */
#include "log_softmax.h"

#include "vector_exp.h"

#include <algorithm>
#include <cmath>

namespace pelko::ct2 {
namespace {

__attribute__((target("avx2,fma"))) float sum_exp_avx2(const float* row, size_t size, float peak) {
  __m256 total = _mm256_setzero_ps();
  const __m256 shift = _mm256_set1_ps(peak);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) total = _mm256_add_ps(total, exp_avx2(_mm256_sub_ps(_mm256_loadu_ps(row + i), shift)));
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, total);
  float sum = 0;
  for (const float lane : lanes) sum += lane;
  for (; i < size; ++i) sum += std::exp(row[i] - peak);
  return sum;
}

__attribute__((target("avx2,fma"))) float peak_avx2(const float* row, size_t size) {
  __m256 peaks = _mm256_set1_ps(-INFINITY);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) peaks = _mm256_max_ps(peaks, _mm256_loadu_ps(row + i));
  alignas(32) float lanes[8];
  _mm256_store_ps(lanes, peaks);
  float peak = *std::max_element(lanes, lanes + 8);
  for (; i < size; ++i) peak = std::max(peak, row[i]);
  return peak;
}

// Whether none of the eight values from `values` on is above `bar`.
__attribute__((target("avx2,fma"))) bool none_above_avx2(const float* values, float bar) {
  return _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(values), _mm256_set1_ps(bar), _CMP_GT_OQ)) == 0;
}

bool avx2() {
  static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return supported;
}

float peak(const float* row, size_t size) {
  return avx2() ? peak_avx2(row, size) : *std::max_element(row, row + size);
}

// Subtracting the peak keeps the exponents at or below 0, so large logits cannot overflow; the
// peak's own term is 1, so the sum's logarithm stays finite.
float sum_exp(const float* row, size_t size, float peak) {
  if (avx2()) return sum_exp_avx2(row, size, peak);
  float sum = 0;
  for (size_t i = 0; i < size; ++i) sum += std::exp(row[i] - peak);
  return sum;
}

}  // namespace

void log_softmax(float* row, size_t size) {
  // For the row {0, 0} the peak is 0, the sum 2 and the shift about 0.693, so both entries become
  // -0.693.
  const float highest = peak(row, size);
  const float shift = highest + std::log(sum_exp(row, size, highest));
  for (size_t i = 0; i < size; ++i) row[i] -= shift;
}

std::vector<size_t> top_k(const float* values, size_t size, size_t k) {
  k = std::min(k, size);
  std::vector<size_t> best;
  if (k == 0) return best;
  best.reserve(k + 1);
  // A later index enters only when strictly larger than the k-th kept, so ties keep the lower.
  auto better = [&](size_t a, size_t b) { return values[a] > values[b] || (values[a] == values[b] && a < b); };
  const bool vectorised = avx2();
  for (size_t i = 0; i < size; ++i) {
    if (best.size() == k && vectorised && i + 8 <= size && none_above_avx2(values + i, values[best.back()])) {
      // Seven here and one from the loop's own step pass over the whole block.
      i += 7;
      continue;
    }
    if (best.size() == k && !(values[i] > values[best.back()])) continue;
    // With values {1, 3, 3} and k = 2, best goes {0}, {1, 0}, then {1, 2, 0}, cut back to {1, 2}.
    best.insert(std::upper_bound(best.begin(), best.end(), i, better), i);
    if (best.size() > k) best.pop_back();
  }
  return best;
}

}  // namespace pelko::ct2
