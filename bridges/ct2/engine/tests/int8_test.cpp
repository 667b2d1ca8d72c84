// int8_float32 computation: the row quantiser, the product kernels, the threaded product,
// and the fixture models against the reference's exact int8 arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "decoding.h"
#include "int8.h"
#include "layers.h"
#include "model_config.h"
#include "model_file.h"
#include "transformer.h"

namespace {

using namespace pelko::ct2;

TEST(Int8, QuantiseRowRoundsHalfToEvenOrTruncates) {
  const std::vector<float> row = {127, 0.5f, 1.5f, -2.5f, 2.4f, -127};
  std::vector<int8_t> q(row.size());
  EXPECT_EQ(quantise_row(row.data(), row.size(), q.data(), false), 1.0f);
  EXPECT_EQ(q, (std::vector<int8_t>{127, 0, 2, -2, 2, -127}));
  quantise_row(row.data(), row.size(), q.data(), true);
  EXPECT_EQ(q, (std::vector<int8_t>{127, 0, 1, -2, 2, -127}));
  const std::vector<float> zeros(3, 0.0f);
  EXPECT_EQ(quantise_row(zeros.data(), zeros.size(), q.data(), false), 1.0f);
  EXPECT_EQ(q[0], 0);
  const std::vector<float> small = {0.5f, -0.25f};
  EXPECT_EQ(quantise_row(small.data(), small.size(), q.data(), false), 254.0f);
  EXPECT_EQ(q[0], 127);
  EXPECT_EQ(q[1], -64);  // -63.5 rounds to the even -64
  // A row long enough for the vectorised path, with its tail: halves, both signs, both rules.
  std::vector<float> halves(70);
  for (size_t i = 0; i < halves.size(); ++i) halves[i] = (static_cast<float>(i) - 35) * 0.5f;
  halves[3] = 127;
  for (const bool truncate : {false, true}) {
    std::vector<int8_t> out(halves.size());
    EXPECT_EQ(quantise_row(halves.data(), halves.size(), out.data(), truncate), 1.0f);
    for (size_t i = 0; i < halves.size(); ++i)
      EXPECT_EQ(out[i], truncate ? std::trunc(halves[i]) : std::nearbyint(halves[i])) << i << " " << truncate;
  }
}

// Every kernel this processor runs against plain sums: lengths around the vector widths (tails
// included), weight and activation row counts around the blocks the kernels take, a column range that starts inside a
// block, and the extremes (inputs ±127, weights down to −128).
TEST(Int8, ProductsAreExactOnEveryKernel) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> input(-127, 127), weight(-128, 127);
  constexpr size_t kRows = 5;  // whole tiles of activation rows and one left over
  for (const size_t cols : {1, 31, 32, 33, 63, 64, 65, 130, 512}) {
    for (const size_t out : {1, 4, 7, 9}) {
      std::vector<int8_t> x(kRows * cols), w(out * cols);
      for (auto& v : x) v = static_cast<int8_t>(input(random));
      for (auto& v : w) v = static_cast<int8_t>(weight(random));
      if (cols == 512) {
        std::fill(x.begin(), x.begin() + 512, -127);
        std::fill(w.begin(), w.begin() + 512, -128);
      }
      std::vector<int32_t> sums(out), expected(kRows * out);
      for (size_t c = 0; c < out; ++c)
        for (size_t k = 0; k < cols; ++k) sums[c] += w[c * cols + k];
      for (size_t r = 0; r < kRows; ++r)
        for (size_t c = 0; c < out; ++c)
          for (size_t k = 0; k < cols; ++k) expected[r * out + c] += x[r * cols + k] * w[c * cols + k];
      const Int8Rows rows{w.data(), sums.data(), cols};
      for (const Int8Kernel kernel : int8_kernels()) {
        std::vector<int32_t> acc(kRows * out, -1);
        const size_t first = out > 4 ? 1 : 0;
        int8_products(kernel, x.data(), kRows, rows, first, out, acc.data(), out);
        for (size_t r = 0; r < kRows; ++r)
          for (size_t c = 0; c < out; ++c)
            EXPECT_EQ(acc[r * out + c], c < first ? -1 : expected[r * out + c])
                << "kernel " << static_cast<int>(kernel) << " cols " << cols << " out " << out << " (" << r << ", "
                << c << ")";
      }
    }
  }
  EXPECT_EQ(int8_kernels().front(), Int8Kernel::Plain);
}

// The dequantised product with bias and activation, on one thread and on four, against the
// sums by hand.
TEST(Int8, ThreadsGiveTheSameProduct) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> value(-127, 127);
  auto weight = std::make_shared<Matrix>();
  weight->rows = weight->cols = 516;  // not a whole number of blocks per thread
  weight->int8 = true;
  for (size_t i = 0; i < 516 * 516; ++i) weight->q.push_back(static_cast<int8_t>(value(random)));
  for (size_t r = 0; r < 516; ++r) {
    weight->scales.push_back(1.0f + static_cast<float>(r) / 8);
    weight->sums.push_back(std::accumulate(weight->q.begin() + r * 516, weight->q.begin() + (r + 1) * 516, 0));
  }
  Linear linear{516, 516, weight, std::vector<float>(516, 0.5f), false};
  std::vector<float> x(32 * 516);
  for (auto& v : x) v = static_cast<float>(value(random)) / 10;
  std::vector<float> one(32 * 516), four(32 * 516);
  ThreadPool single(1), pool(4);
  linear.apply(x.data(), 32, one.data(), single, Activation::Relu);
  linear.apply(x.data(), 32, four.data(), pool, Activation::Relu);
  EXPECT_EQ(one, four);
  // Each output by hand: quantised row times the weight row, dequantised, plus the bias, then relu.
  std::vector<int8_t> qx(516);
  for (const size_t r : {0, 31}) {
    const float scale = quantise_row(x.data() + r * 516, 516, qx.data(), false);
    for (size_t c = 0; c < 516; ++c) {
      int32_t dot = 0;
      for (size_t k = 0; k < 516; ++k) dot += qx[k] * weight->q[c * 516 + k];
      EXPECT_EQ(one[r * 516 + c], std::max(dot * (1 / scale) / weight->scales[c] + 0.5f, 0.0f)) << r << ", " << c;
    }
  }
}

class Int8Reference : public ::testing::TestWithParam<std::string> {};

TEST_P(Int8Reference, LogitsAndHypotheses) {
  std::ifstream file(PELKO_CT2_FIXTURES "/reference.json");
  const auto reference = nlohmann::json::parse(file);
  const std::string folder = std::string(PELKO_CT2_FIXTURES "/") + GetParam();
  Compute compute;
  compute.int8 = true;
  const auto model =
      Transformer::load(ModelFile::read(folder + "/model.bin"), read_config(folder).layer_norm_epsilon, compute);
  constexpr int kStart = 1, kEnd = 0;
  for (const auto& source : reference["models"][GetParam()]) {
    const auto& expected = source["int8"];
    const EncoderMemory memory = model->encode(source["source_ids"].get<std::vector<int>>());
    std::vector<DecoderCache> caches{model->empty_cache()};
    std::vector<float> logits;
    std::vector<int> inputs = {kStart};
    for (const int token : expected["greedy"]["tokens"]) inputs.push_back(token);
    const auto& steps = expected["greedy"]["logits"];
    for (size_t step = 0; step < steps.size(); ++step) {
      model->decode_step(memory, {inputs[step]}, step, caches, logits);
      for (size_t v = 0; v < logits.size(); ++v)
        ASSERT_NEAR(logits[v], steps[step][v].get<double>(), 1e-3) << "step " << step << " token " << v;
    }
    DecodingOptions options;
    options.beam_size = options.num_hypotheses = 4;
    const auto beam = decode(*model, memory, kStart, kEnd, options);
    ASSERT_EQ(beam.size(), expected["beam"].size());
    // Near ties may swap places under int8 rounding: the best one and every score must agree.
    EXPECT_EQ(beam[0].tokens, expected["beam"][0]["tokens"].get<std::vector<int>>());
    for (size_t i = 0; i < beam.size(); ++i) EXPECT_NEAR(beam[i].score, expected["beam"][i]["score"].get<double>(), 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Int8Reference, ::testing::Values("post_f32", "post_int8", "pre_f32"));

}  // namespace
