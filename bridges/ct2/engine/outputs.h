#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pelko::ct2 {

enum class Activation { Relu = 0, GeluTanh = 1, Swish = 2, Gelu = 3, GeluSigmoid = 4 };

// The activation of one value: the definitions the vectorised pass below computes.
float activate(Activation activation, float x);

// What a product's outputs get besides its sums.
struct OutputRule {
  const float* bias = nullptr;  // one per column, or none
  std::optional<Activation> activation;
};

// y[r·stride + c] = f(acc[r·stride + c] · inverse[r] / scales[c] + bias[c]) for c in [first,
// last), in one vectorised pass: the int32 sums of int8 products back to float32.
void dequantise(const int32_t* acc, size_t rows, size_t stride, size_t first, size_t last, const float* inverse,
                const float* scales, const OutputRule& rule, float* y);

// y[r·stride + c] = f(y[r·stride + c] + bias[c]) for c in [first, last), in one vectorised pass.
void finish_outputs(float* y, size_t rows, size_t stride, size_t first, size_t last, const OutputRule& rule);

}  // namespace pelko::ct2
