// The pass that finishes a product's outputs: bias and activation, vectorised, against the
// activations' one-value definitions, over values from far negative to far positive and column
// ranges that end inside a group of eight (whose neighbours must stay untouched).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outputs.h"

namespace {

using namespace pelko::ct2;

TEST(Outputs, BiasAndEveryActivationMatchTheirDefinitions) {
  constexpr size_t kRows = 2, kStride = 21, kFirst = 2, kLast = 19;
  std::vector<float> bias(kStride);
  for (size_t c = 0; c < kStride; ++c) bias[c] = 0.25f * static_cast<float>(c) - 2;
  std::vector<float> input(kRows * kStride);
  // Quarters, so that int32 sums scaled by 1/2 and divided by 2 give them back exactly.
  for (size_t i = 0; i < input.size(); ++i) input[i] = (static_cast<float>(i) - 21) * (i % 2 ? 0.25f : 4.25f);
  using Rule = std::optional<Activation>;
  for (const Rule activation : {Rule{}, Rule{Activation::Relu}, Rule{Activation::GeluTanh}, Rule{Activation::Swish},
                                Rule{Activation::Gelu}, Rule{Activation::GeluSigmoid}}) {
    const OutputRule rule{bias.data(), activation};
    std::vector<float> y = input;
    finish_outputs(y.data(), kRows, kStride, kFirst, kLast, rule);
    std::vector<int32_t> acc(input.size());
    for (size_t i = 0; i < input.size(); ++i) acc[i] = static_cast<int32_t>(input[i] * 4);
    const std::vector<float> inverse(kRows, 0.5f), scales(kStride, 2.0f);
    std::vector<float> dequantised = input;
    dequantise(acc.data(), kRows, kStride, kFirst, kLast, inverse.data(), scales.data(), rule, dequantised.data());
    for (size_t r = 0; r < kRows; ++r)
      for (size_t c = 0; c < kStride; ++c) {
        const size_t i = r * kStride + c;
        if (c < kFirst || c >= kLast) {
          EXPECT_EQ(y[i], input[i]);
          EXPECT_EQ(dequantised[i], input[i]);
          continue;
        }
        const float biased = input[i] + bias[c];
        const float expected = activation ? activate(*activation, biased) : biased;
        const float tolerance = 1e-6f * std::max(1.0f, std::fabs(expected));
        EXPECT_NEAR(y[i], expected, tolerance) << "activation " << (activation ? static_cast<int>(*activation) : -1)
                                               << " at " << r << ", " << c << " of " << biased;
        EXPECT_NEAR(dequantised[i], expected, tolerance);
      }
  }
}

}  // namespace
