#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aligned_vector.h"
#include "float32.h"
#include "model_file.h"
#include "outputs.h"
#include "thread_pool.h"

namespace pelko::ct2 {

// How weights are kept and products computed. int8_float32: int8 weights with one scale per
// row (float files are quantised at load), each activation row quantised on the fly, int32
// accumulation; everything else in float32.
struct Compute {
  bool int8 = false;
  bool truncate = false;  // files before version 5 truncate instead of rounding
  size_t threads = 1;     // per translation, the calling thread included
};

// A [rows, cols] weight as the computation uses it: float32 values packed for the products (int8
// and int16 weights dequantised, w = q / scale), or with int8 computation the int8 rows, their
// scales and their sums (float weights quantised at load) and no float values.
struct Matrix {
  size_t rows = 0;
  size_t cols = 0;
  bool int8 = false;
  PackedFloats floats;
  AlignedVector<int8_t> q;
  std::vector<float> scales;
  std::vector<int32_t> sums;

  // Row r's values as float32 (int8 rows dequantised).
  void row(size_t r, float* out) const;
};

// Reads the weights of a model file in the computation's form. A variable reached under
// several names (a tied embedding and projection) is read once and shared.
class MatrixReader {
 public:
  MatrixReader(const ModelFile& model, const Compute& compute) : model_(model), compute_(compute) {}

  const ModelFile& model() const { return model_; }
  const Compute& compute() const { return compute_; }
  std::shared_ptr<const Matrix> read(const std::string& name) { return read(name, compute_.int8); }
  // In float32 whatever the computation (position tables).
  std::shared_ptr<const Matrix> read_floats(const std::string& name) { return read(name, false); }

 private:
  std::shared_ptr<const Matrix> read(const std::string& name, bool int8);

  const ModelFile& model_;
  Compute compute_;
  std::map<std::pair<const Variable*, bool>, std::shared_ptr<const Matrix>> read_;
};

// y = x·Wᵀ + b over rows of x; W is [out, in] as stored.
struct Linear {
  size_t out = 0;
  size_t in = 0;
  std::shared_ptr<const Matrix> weight;
  std::vector<float> bias;  // empty when the layer has none
  bool truncate = false;    // how activations are quantised for int8 weights

  static Linear load(MatrixReader& reader, const std::string& scope);
  // The output columns are shared out among the pool's threads; the activation, when given, is
  // applied in the same pass.
  void apply(const float* x, size_t rows, float* y, ThreadPool& pool,
             std::optional<Activation> activation = std::nullopt) const;

  // Rows of x made ready for products over any of the output columns: quantised for int8
  // weights. Lets a caller compute columns inside parts of its own, beside other work on them.
  struct Input {
    const float* x;
    size_t rows;
    AlignedVector<int8_t> quantised;
    std::vector<float> inverse;
    std::unique_ptr<int32_t[]> sums;  // int32 sums of int8 products, rows × out
  };
  Input prepare(const float* x, size_t rows) const;
  // y's columns [first, last), each row's the same whatever columns the call covers.
  void apply_columns(const Input& input, size_t first, size_t last, float* y,
                     std::optional<Activation> activation = std::nullopt) const;

 private:
  size_t parts(size_t rows, const ThreadPool& pool) const;
};

struct LayerNorm {
  std::vector<float> gamma;
  std::vector<float> beta;
  float epsilon = 1e-5f;

  static LayerNorm load(const ModelFile& model, const std::string& scope, float epsilon);
  void apply(float* x, size_t rows) const;
};

// Scaled dot-product attention of one query row over `length` key and value rows, head by head.
struct AttentionShape {
  size_t heads;
  size_t head_dim;
  float scale;
};
void attend(const AttentionShape& shape, const float* query, const float* keys, const float* values,
            size_t stride, size_t length, float* out, std::vector<float>& scratch);
// The same for head `head` alone: its columns of out.
void attend_head(const AttentionShape& shape, size_t head, const float* query, const float* keys, const float* values,
                 size_t stride, size_t length, float* out, std::vector<float>& scratch);

}  // namespace pelko::ct2
