#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model_file.h"

namespace pelko::ct2 {

// How weights are kept and products computed. int8_float32: int8 weights with one scale per
// row (float files are quantised at load), each activation row quantised on the fly, int32
// accumulation; everything else in float32.
struct Compute {
  bool int8 = false;
  bool truncate = false;  // files before version 5 truncate instead of rounding
  size_t threads = 1;     // per product
};

// y = x·Wᵀ + b over rows of x; W is [out, in] as stored.
struct Linear {
  size_t out = 0;
  size_t in = 0;
  std::vector<float> weight;    // float32 computation
  std::vector<int8_t> qweight;  // int8 computation: w ≈ q / scale per row
  std::vector<float> scales;
  std::vector<float> bias;  // empty when the layer has none
  Compute compute;

  static Linear load(const ModelFile& model, const std::string& scope, const Compute& compute);
  void apply(const float* x, size_t rows, float* y) const;

 private:
  void apply_int8(const float* x, size_t rows, float* y) const;
};

// A matrix weight as the computation uses it: float32 values (int8 and int16 weights
// dequantised, w = q / scale), or with int8 computation the int8 rows and their scales (float
// weights quantised at load) and no float values.
struct Weight {
  size_t rows = 0;
  size_t cols = 0;
  std::vector<float> values;
  std::vector<int8_t> q;
  std::vector<float> scales;
};
Weight read_weight(const ModelFile& model, const std::string& name, const Compute& compute);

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
