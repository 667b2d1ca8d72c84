#include "layers.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelko::ct2 {

std::vector<float> load_weight(const ModelFile& model, const std::string& name, size_t& rows, size_t& cols) {
  const Variable& variable = model.get(name);
  if (variable.shape.size() != 2) throw std::runtime_error("model.bin: " + name + " is not a matrix");
  rows = variable.shape[0];
  cols = variable.shape[1];
  std::vector<float> values = variable.to_floats();
  if (variable.type == DataType::Int8 || variable.type == DataType::Int16) {
    const Variable& scale_variable = model.get(name + "_scale");
    const std::vector<float> scales = scale_variable.to_floats();
    // int8 has one scale per row, int16 one for the whole matrix.
    if (scales.size() != rows && scales.size() != 1)
      throw std::runtime_error("model.bin: " + name + "_scale does not match its weight");
    for (size_t r = 0; r < rows; ++r) {
      const float scale = scales.size() == 1 ? scales[0] : scales[r];
      for (size_t c = 0; c < cols; ++c) values[r * cols + c] /= scale;
    }
  }
  return values;
}

Linear Linear::load(const ModelFile& model, const std::string& scope, bool with_bias) {
  Linear linear;
  linear.weight = load_weight(model, scope + "/weight", linear.out, linear.in);
  if (const Variable* bias = model.find(scope + "/bias"); with_bias && bias != nullptr) {
    linear.bias = bias->to_floats();
    if (linear.bias.size() != linear.out) throw std::runtime_error("model.bin: " + scope + "/bias has the wrong size");
  }
  return linear;
}

void Linear::apply(const float* x, size_t rows, float* y) const {
  cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(rows), static_cast<int>(out),
              static_cast<int>(in), 1.0f, x, static_cast<int>(in), weight.data(), static_cast<int>(in), 0.0f, y,
              static_cast<int>(out));
  if (bias.empty()) return;
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < out; ++c) y[r * out + c] += bias[c];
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
