#include "layers.h"

#include "float32.h"
#include "int8.h"

#include <immintrin.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace pelko::ct2 {

std::shared_ptr<const Matrix> MatrixReader::read(const std::string& name, bool int8) {
  const Variable& variable = model_.get(name);
  std::shared_ptr<const Matrix>& kept = read_[{&variable, int8}];
  if (kept) return kept;
  if (variable.shape.size() != 2) throw std::runtime_error("model.bin: " + name + " is not a matrix");
  auto w = std::make_shared<Matrix>();
  w->rows = variable.shape[0];
  w->cols = variable.shape[1];
  w->int8 = int8;
  const bool quantised = variable.type == DataType::Int8 || variable.type == DataType::Int16;
  std::vector<float> scales;
  if (quantised) {
    scales = model_.get(name + "_scale").to_floats();
    // int8 has one scale per row, int16 one for the whole matrix.
    if (scales.size() != w->rows && scales.size() != 1)
      throw std::runtime_error("model.bin: " + name + "_scale does not match its weight");
    if (scales.size() == 1) scales.assign(w->rows, scales[0]);
  }
  if (int8 && variable.type == DataType::Int8) {
    // Kept as stored: no round trip through float.
    const auto* stored = reinterpret_cast<const int8_t*>(variable.data.data());
    w->q.assign(stored, stored + variable.data.size());
    w->scales = std::move(scales);
  } else {
    // Row by row as float32 (quantised weights dequantised), without a float copy of the whole.
    const size_t cols = w->cols;
    auto fill = [&](size_t r, float* row) {
      variable.floats(r * cols, cols, row);
      if (quantised)
        for (size_t c = 0; c < cols; ++c) row[c] /= scales[r];
    };
    if (int8) {
      w->q.resize(w->rows * cols);
      w->scales.resize(w->rows);
      std::vector<float> row(cols);
      for (size_t r = 0; r < w->rows; ++r) {
        fill(r, row.data());
        w->scales[r] = quantise_row(row.data(), cols, w->q.data() + r * cols, compute_.truncate);
      }
    } else {
      w->floats = PackedFloats(w->rows, cols, fill);
    }
  }
  if (int8) {
    w->sums.resize(w->rows);
    for (size_t r = 0; r < w->rows; ++r) {
      const int8_t* row = w->q.data() + r * w->cols;
      w->sums[r] = std::accumulate(row, row + w->cols, int32_t{0});
    }
  }
  kept = std::move(w);
  return kept;
}

void Matrix::row(size_t r, float* out) const {
  if (!int8) return floats.row(r, out);
  for (size_t c = 0; c < cols; ++c) out[c] = q[r * cols + c] / scales[r];
}

Linear Linear::load(MatrixReader& reader, const std::string& scope) {
  Linear linear;
  linear.weight = reader.read(scope + "/weight");
  linear.out = linear.weight->rows;
  linear.in = linear.weight->cols;
  linear.truncate = reader.compute().truncate;
  if (const Variable* bias = reader.model().find(scope + "/bias"); bias != nullptr) {
    linear.bias = bias->to_floats();
    if (linear.bias.size() != linear.out) throw std::runtime_error("model.bin: " + scope + "/bias has the wrong size");
  }
  return linear;
}

namespace {

// The multiplications of one part, a few microseconds; a product of less than twice this stays
// on the calling thread, where handing it out would cost more than it saves. The pool gives
// each thread one contiguous range of parts and lets the threads done first take over the
// rest: parts this size keep a thread the system holds back from delaying the others for long,
// while each part's start (its first weights not yet on the way from memory) stays a small
// share of its work.
constexpr size_t kPartWork = 1 << 18;
// Parts begin on multiples of 16 outputs, a cache line of int32 sums or floats, so that two
// threads seldom write to one line.
constexpr size_t kColumnAlignment = 16;

}  // namespace

size_t Linear::parts(size_t rows, const ThreadPool& pool) const {
  if (pool.threads() == 1) return 1;
  const size_t by_work = rows * out * in / kPartWork;
  return std::max<size_t>(1, std::min(by_work, (out + kColumnAlignment - 1) / kColumnAlignment));
}

namespace {

// The columns of part `index` of `count`, in whole multiples of the alignment.
std::pair<size_t, size_t> columns(size_t out, size_t index, size_t count) {
  const size_t share = (out + count - 1) / count;
  const size_t aligned = (share + kColumnAlignment - 1) / kColumnAlignment * kColumnAlignment;
  return {std::min(out, index * aligned), std::min(out, (index + 1) * aligned)};
}

}  // namespace

void Linear::apply(const float* x, size_t rows, float* y, ThreadPool& pool,
                   std::optional<Activation> activation) const {
  const Input input = prepare(x, rows);
  const size_t count = parts(rows, pool);
  pool.run(count, [&](size_t index) {
    const auto [first, last] = columns(out, index, count);
    apply_columns(input, first, last, y, activation);
  });
}

Linear::Input Linear::prepare(const float* x, size_t rows) const {
  Input input{x, rows, {}, {}, nullptr};
  if (!weight->int8) return input;
  input.quantised = AlignedVector<int8_t>(rows * in);
  input.inverse.resize(rows);
  for (size_t r = 0; r < rows; ++r)
    input.inverse[r] = 1.0f / quantise_row(x + r * in, in, input.quantised.data() + r * in, truncate);
  // Every sum is written before it is read: no need to clear the buffer first.
  input.sums = std::make_unique_for_overwrite<int32_t[]>(rows * out);
  return input;
}

void Linear::apply_columns(const Input& input, size_t first, size_t last, float* y,
                           std::optional<Activation> activation) const {
  const OutputRule rule{bias.empty() ? nullptr : bias.data(), activation};
  if (weight->int8) {
    static const Int8Kernel kernel = int8_kernels().back();
    const Int8Rows w{weight->q.data(), weight->sums.data(), in, out};
    int8_products(kernel, input.quantised.data(), input.rows, w, first, last, input.sums.get(), out);
    dequantise(input.sums.get(), input.rows, out, first, last, input.inverse.data(), weight->scales.data(), rule, y);
  } else {
    float32_products(input.x, input.rows, weight->floats, first, last, y, out);
    finish_outputs(y, input.rows, out, first, last, rule);
  }
}

LayerNorm LayerNorm::load(const ModelFile& model, const std::string& scope, float epsilon) {
  LayerNorm norm{model.get(scope + "/gamma").to_floats(), model.get(scope + "/beta").to_floats(), epsilon};
  if (norm.gamma.size() != norm.beta.size()) throw std::runtime_error("model.bin: " + scope + " sizes differ");
  return norm;
}

namespace {

bool avx2() {
  static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return supported;
}

__attribute__((target("avx2"))) double lane_sum(__m256d v) {
  alignas(32) double lanes[4];
  _mm256_store_pd(lanes, v);
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

// The layer norm's loops over the first `count` values of a row (a multiple of four), four
// values at a time in double precision.
__attribute__((target("avx2"))) double sum_avx2(const float* row, size_t count) {
  __m256d sums = _mm256_setzero_pd();
  for (size_t i = 0; i < count; i += 4) sums = _mm256_add_pd(sums, _mm256_cvtps_pd(_mm_loadu_ps(row + i)));
  return lane_sum(sums);
}

__attribute__((target("avx2"))) double squared_distances_avx2(const float* row, size_t count, double mean) {
  const __m256d means = _mm256_set1_pd(mean);
  __m256d sums = _mm256_setzero_pd();
  for (size_t i = 0; i < count; i += 4) {
    const __m256d distance = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(row + i)), means);
    sums = _mm256_add_pd(sums, _mm256_mul_pd(distance, distance));
  }
  return lane_sum(sums);
}

__attribute__((target("avx2"))) void normalise_avx2(float* row, size_t count, double mean, double inverse,
                                                    const float* gamma, const float* beta) {
  const __m256d means = _mm256_set1_pd(mean), inverses = _mm256_set1_pd(inverse);
  for (size_t i = 0; i < count; i += 4) {
    const __m128 scaled =
        _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(row + i)), means), inverses));
    _mm_storeu_ps(row + i, _mm_add_ps(_mm_mul_ps(scaled, _mm_loadu_ps(gamma + i)), _mm_loadu_ps(beta + i)));
  }
}

}  // namespace

void LayerNorm::apply(float* x, size_t rows) const {
  const size_t d = gamma.size();
  const size_t whole = avx2() ? d / 4 * 4 : 0;  // the values the vectorised loops take
  for (size_t r = 0; r < rows; ++r) {
    float* row = x + r * d;
    double mean = whole == 0 ? 0 : sum_avx2(row, whole);
    for (size_t i = whole; i < d; ++i) mean += row[i];
    mean /= static_cast<double>(d);
    double variance = whole == 0 ? 0 : squared_distances_avx2(row, whole, mean);
    for (size_t i = whole; i < d; ++i) variance += (row[i] - mean) * (row[i] - mean);
    variance /= static_cast<double>(d);
    const double inverse = 1.0 / std::sqrt(variance + epsilon);
    if (whole != 0) normalise_avx2(row, whole, mean, inverse, gamma.data(), beta.data());
    for (size_t i = whole; i < d; ++i)
      row[i] = static_cast<float>((row[i] - mean) * inverse) * gamma[i] + beta[i];
  }
}

namespace {

__attribute__((target("avx2,fma"))) float dot_avx2(const float* a, const float* b, size_t count) {
  __m256 sums = _mm256_setzero_ps();
  size_t i = 0;
  for (; i + 8 <= count; i += 8) sums = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), sums);
  __m128 half = _mm_add_ps(_mm256_castps256_ps128(sums), _mm256_extractf128_ps(sums, 1));
  half = _mm_add_ps(half, _mm_movehl_ps(half, half));
  float total = _mm_cvtss_f32(_mm_add_ss(half, _mm_movehdup_ps(half)));
  for (; i < count; ++i) total += a[i] * b[i];
  return total;
}

__attribute__((target("avx2,fma"))) void add_scaled_avx2(float* out, float weight, const float* v, size_t count) {
  const __m256 w = _mm256_set1_ps(weight);
  size_t i = 0;
  for (; i + 8 <= count; i += 8)
    _mm256_storeu_ps(out + i, _mm256_fmadd_ps(w, _mm256_loadu_ps(v + i), _mm256_loadu_ps(out + i)));
  for (; i < count; ++i) out[i] += weight * v[i];
}

float dot(const float* a, const float* b, size_t count) {
  if (avx2()) return dot_avx2(a, b, count);
  float total = 0;
  for (size_t i = 0; i < count; ++i) total += a[i] * b[i];
  return total;
}

void add_scaled(float* out, float weight, const float* v, size_t count) {
  if (avx2()) return add_scaled_avx2(out, weight, v, count);
  for (size_t i = 0; i < count; ++i) out[i] += weight * v[i];
}

}  // namespace

void attend(const AttentionShape& shape, const float* query, const float* keys, const float* values,
            size_t stride, size_t length, float* out, std::vector<float>& scratch) {
  for (size_t h = 0; h < shape.heads; ++h) attend_head(shape, h, query, keys, values, stride, length, out, scratch);
}

void attend_head(const AttentionShape& shape, size_t head, const float* query, const float* keys, const float* values,
                 size_t stride, size_t length, float* out, std::vector<float>& scratch) {
  scratch.resize(length);
  const size_t offset = head * shape.head_dim;
  float peak = -INFINITY;
  for (size_t j = 0; j < length; ++j) {
    scratch[j] = dot(query + offset, keys + j * stride + offset, shape.head_dim) * shape.scale;
    peak = std::max(peak, scratch[j]);
  }
  float total = 0;
  for (size_t j = 0; j < length; ++j) total += scratch[j] = std::exp(scratch[j] - peak);
  float* head_out = out + offset;
  std::fill(head_out, head_out + shape.head_dim, 0.0f);
  for (size_t j = 0; j < length; ++j)
    add_scaled(head_out, scratch[j] / total, values + j * stride + offset, shape.head_dim);
}

}  // namespace pelko::ct2
