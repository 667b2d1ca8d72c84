#include "layers.h"

#include "int8.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace pelko::ct2 {

Weight read_weight(const ModelFile& model, const std::string& name, const Compute& compute) {
  const Variable& variable = model.get(name);
  if (variable.shape.size() != 2) throw std::runtime_error("model.bin: " + name + " is not a matrix");
  Weight w;
  w.rows = variable.shape[0];
  w.cols = variable.shape[1];
  w.values = variable.to_floats();
  const bool quantised = variable.type == DataType::Int8 || variable.type == DataType::Int16;
  if (quantised) {
    const std::vector<float> scales = model.get(name + "_scale").to_floats();
    // int8 has one scale per row, int16 one for the whole matrix.
    if (scales.size() != w.rows && scales.size() != 1)
      throw std::runtime_error("model.bin: " + name + "_scale does not match its weight");
    if (compute.int8 && variable.type == DataType::Int8) {
      w.q.assign(variable.data.begin(), variable.data.end());
      w.scales = scales;
    }
    for (size_t r = 0; r < w.rows; ++r) {
      const float scale = scales.size() == 1 ? scales[0] : scales[r];
      for (size_t c = 0; c < w.cols; ++c) w.values[r * w.cols + c] /= scale;
    }
  }
  if (compute.int8 && w.q.empty()) {
    w.q.resize(w.values.size());
    w.scales.resize(w.rows);
    for (size_t r = 0; r < w.rows; ++r)
      w.scales[r] = quantise_row(w.values.data() + r * w.cols, w.cols, w.q.data() + r * w.cols, compute.truncate);
  }
  if (compute.int8) w.values = std::vector<float>();
  return w;
}

Linear Linear::load(const ModelFile& model, const std::string& scope, const Compute& compute) {
  Linear linear;
  linear.compute = compute;
  Weight w = read_weight(model, scope + "/weight", compute);
  linear.out = w.rows;
  linear.in = w.cols;
  if (compute.int8) {
    linear.qweight = std::move(w.q);
    linear.scales = std::move(w.scales);
  } else {
    linear.weight = std::move(w.values);
  }
  if (const Variable* bias = model.find(scope + "/bias"); bias != nullptr) {
    linear.bias = bias->to_floats();
    if (linear.bias.size() != linear.out) throw std::runtime_error("model.bin: " + scope + "/bias has the wrong size");
  }
  return linear;
}

void Linear::apply(const float* x, size_t rows, float* y) const {
  if (compute.int8) {
    apply_int8(x, rows, y);
    return;
  }
  cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(rows), static_cast<int>(out),
              static_cast<int>(in), 1.0f, x, static_cast<int>(in), weight.data(), static_cast<int>(in), 0.0f, y,
              static_cast<int>(out));
  if (bias.empty()) return;
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < out; ++c) y[r * out + c] += bias[c];
}

void Linear::apply_int8(const float* x, size_t rows, float* y) const {
  std::vector<int8_t> qx(rows * in);
  std::vector<float> inverse(rows);
  for (size_t r = 0; r < rows; ++r)
    inverse[r] = 1.0f / quantise_row(x + r * in, in, qx.data() + r * in, compute.truncate);
  auto compute_rows = [&](size_t first, size_t last) {
    for (size_t c = first; c < last; ++c) {
      const int8_t* row = qweight.data() + c * in;
      const float b = bias.empty() ? 0.0f : bias[c];
      for (size_t r = 0; r < rows; ++r)
        y[r * out + c] = static_cast<float>(dot_int8(qx.data() + r * in, row, in)) * inverse[r] / scales[c] + b;
    }
  };
  // Products of eight million multiplications or more share their weight rows out among the
  // threads; smaller ones stay on the calling thread, where starting threads would cost more.
  const size_t threads = rows * out * in >= (1u << 23) ? std::min(compute.threads, out) : 1;
  if (threads <= 1) {
    compute_rows(0, out);
    return;
  }
  std::vector<std::jthread> helpers;
  const size_t share = (out + threads - 1) / threads;
  for (size_t t = 1; t < threads; ++t)
    helpers.emplace_back(compute_rows, std::min(out, t * share), std::min(out, (t + 1) * share));
  compute_rows(0, share);
}

LayerNorm LayerNorm::load(const ModelFile& model, const std::string& scope, float epsilon) {
  LayerNorm norm{model.get(scope + "/gamma").to_floats(), model.get(scope + "/beta").to_floats(), epsilon};
  if (norm.gamma.size() != norm.beta.size()) throw std::runtime_error("model.bin: " + scope + " sizes differ");
  return norm;
}

void LayerNorm::apply(float* x, size_t rows) const {
  const size_t d = gamma.size();
  for (size_t r = 0; r < rows; ++r) {
    float* row = x + r * d;
    double mean = 0;
    for (size_t i = 0; i < d; ++i) mean += row[i];
    mean /= static_cast<double>(d);
    double variance = 0;
    for (size_t i = 0; i < d; ++i) variance += (row[i] - mean) * (row[i] - mean);
    variance /= static_cast<double>(d);
    const double inverse = 1.0 / std::sqrt(variance + epsilon);
    for (size_t i = 0; i < d; ++i)
      row[i] = static_cast<float>((row[i] - mean) * inverse) * gamma[i] + beta[i];
  }
}

void activate(Activation activation, float* x, size_t count) {
  constexpr float kSqrt2OverPi = 0.7978845608028654f;
  for (size_t i = 0; i < count; ++i) {
    const float v = x[i];
    switch (activation) {
      case Activation::Relu:
        x[i] = std::max(v, 0.0f);
        break;
      case Activation::GeluTanh:
        x[i] = 0.5f * v * (1.0f + std::tanh(kSqrt2OverPi * (v + 0.044715f * v * v * v)));
        break;
      case Activation::Swish:
        x[i] = v / (1.0f + std::exp(-v));
        break;
      case Activation::Gelu:
        x[i] = 0.5f * v * (1.0f + std::erf(v / std::sqrt(2.0f)));
        break;
      case Activation::GeluSigmoid:
        x[i] = v / (1.0f + std::exp(-1.702f * v));
        break;
    }
  }
}

void attend(const AttentionShape& shape, const float* query, const float* keys, const float* values,
            size_t stride, size_t length, float* out, std::vector<float>& scratch) {
  scratch.resize(length);
  for (size_t h = 0; h < shape.heads; ++h) {
    const size_t offset = h * shape.head_dim;
    float peak = -INFINITY;
    for (size_t j = 0; j < length; ++j) {
      const float* key = keys + j * stride + offset;
      float dot = 0;
      for (size_t i = 0; i < shape.head_dim; ++i) dot += query[offset + i] * key[i];
      scratch[j] = dot * shape.scale;
      peak = std::max(peak, scratch[j]);
    }
    float total = 0;
    for (size_t j = 0; j < length; ++j) total += scratch[j] = std::exp(scratch[j] - peak);
    float* head_out = out + offset;
    std::fill(head_out, head_out + shape.head_dim, 0.0f);
    for (size_t j = 0; j < length; ++j) {
      const float weight = scratch[j] / total;
      const float* value = values + j * stride + offset;
      for (size_t i = 0; i < shape.head_dim; ++i) head_out[i] += weight * value[i];
    }
  }
}

}  // namespace pelko::ct2
