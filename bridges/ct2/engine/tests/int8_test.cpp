// int8_float32 computation: the row quantiser, our vectorised dot product, the threaded product,
// and the fixture models against the reference's exact int8 arithmetic.
#include <gtest/gtest.h>

#include <fstream>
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
}

TEST(Int8, DotProductIsExactAtEveryLengthAndExtreme) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-128, 127);
  for (size_t length = 0; length <= 70; ++length) {
    std::vector<int8_t> a(length), b(length);
    for (size_t i = 0; i < length; ++i) {
      a[i] = static_cast<int8_t>(value(random));
      b[i] = static_cast<int8_t>(value(random));
    }
    int32_t expected = 0;
    for (size_t i = 0; i < length; ++i) expected += a[i] * b[i];
    EXPECT_EQ(dot_int8(a.data(), b.data(), length), expected) << length;
  }
  const std::vector<int8_t> lowest(4096, -128);
  EXPECT_EQ(dot_int8(lowest.data(), lowest.data(), lowest.size()), 4096 * 16384);
}

TEST(Int8, ThreadsGiveTheSameProduct) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> value(-127, 127);
  Linear linear;
  linear.out = linear.in = 512;
  linear.compute.int8 = true;
  for (size_t i = 0; i < 512 * 512; ++i) linear.qweight.push_back(static_cast<int8_t>(value(random)));
  for (size_t i = 0; i < 512; ++i) linear.scales.push_back(1.0f + static_cast<float>(i) / 8);
  linear.bias.assign(512, 0.5f);
  std::vector<float> x(32 * 512);
  for (auto& v : x) v = static_cast<float>(value(random)) / 10;
  std::vector<float> one(32 * 512), four(32 * 512);
  linear.apply(x.data(), 32, one.data());
  linear.compute.threads = 4;
  linear.apply(x.data(), 32, four.data());
  EXPECT_EQ(one, four);
  // The first output by hand: quantised row times the weight row, dequantised, plus the bias.
  std::vector<int8_t> qx(512);
  const float scale = quantise_row(x.data(), 512, qx.data(), false);
  EXPECT_FLOAT_EQ(one[0], dot_int8(qx.data(), linear.qweight.data(), 512) * (1 / scale) / linear.scales[0] + 0.5f);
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
