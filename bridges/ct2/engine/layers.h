#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model_file.h"

namespace pelko::ct2 {

// y = x·Wᵀ + b over rows of x; W is [out, in] as stored. int8 weights are dequantised with
// their per-row scales (w = q / scale) when loaded.
struct Linear {
  size_t out = 0;
  size_t in = 0;
  std::vector<float> weight;
  std::vector<float> bias;  // empty when the layer has none

  static Linear load(const ModelFile& model, const std::string& scope, bool with_bias = true);
  void apply(const float* x, size_t rows, float* y) const;
};

// The rows of an embedding table, dequantised like a linear weight.
std::vector<float> load_weight(const ModelFile& model, const std::string& name, size_t& rows, size_t& cols);

struct LayerNorm {
  std::vector<float> gamma;
  std::vector<float> beta;
  float epsilon = 1e-5f;

  static LayerNorm load(const ModelFile& model, const std::string& scope, float epsilon);
  void apply(float* x, size_t rows) const;
};

enum class Activation { Relu = 0, GeluTanh = 1, Swish = 2, Gelu = 3, GeluSigmoid = 4 };

void activate(Activation activation, float* x, size_t count);

// Scaled dot-product attention of one query row over `length` key and value rows, head by head.
struct AttentionShape {
  size_t heads;
  size_t head_dim;
  float scale;
};
void attend(const AttentionShape& shape, const float* query, const float* keys, const float* values,
            size_t stride, size_t length, float* out, std::vector<float>& scratch);

}  // namespace pelko::ct2
