// Single-precision log-softmax against double precision, and the top-k selection's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "log_softmax.h"

namespace {

using namespace pelko::ct2;

// Sizes around the vector width and a vocabulary's; spreads from flat to one clear winner, and
// a barred token.
TEST(LogSoftmax, MatchesDoublePrecision) {
  std::mt19937 random(9);
  for (const size_t size : {1, 7, 8, 9, 33, 32000}) {
    for (const float spread : {0.01f, 5.0f, 60.0f}) {
      std::normal_distribution<float> value(3.0f, spread);
      std::vector<float> row(size);
      for (auto& v : row) v = value(random);
      if (size > 1) row[size / 2] = -FLT_MAX;
      const double peak = *std::max_element(row.begin(), row.end());
      double total = 0;
      for (const float v : row) total += std::exp(static_cast<double>(v) - peak);
      std::vector<float> result = row;
      log_softmax(result.data(), size);
      for (size_t i = 0; i < size; ++i) {
        const double expected = row[i] - peak - std::log(total);
        if (row[i] == -FLT_MAX)
          EXPECT_LT(result[i], -1e30f);
        else
          EXPECT_NEAR(result[i], expected, 1e-5 * std::max(1.0, std::fabs(expected)))
              << size << " values of spread " << spread << ", value " << i;
      }
    }
  }
}

TEST(TopK, LargestFirstAndTiesKeepTheLowerIndex) {
  struct Case {
    std::vector<float> values;
    size_t k;
    std::vector<size_t> expected;
  };
  const std::vector<Case> cases = {
      {{1, 5, 3, 5, 2}, 3, {1, 3, 2}},
      {{2, 2, 2, 2}, 2, {0, 1}},
      {{-1, -FLT_MAX, 0}, 5, {2, 0, 1}},  // k beyond the size: all, in order
      {{4, 1}, 0, {}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4, {9, 8, 7, 6}},
  };
  for (const auto& [values, k, expected] : cases)
    EXPECT_EQ(top_k(values.data(), values.size(), k), expected) << values.size() << " values, k " << k;
  // Long rows, where eight values at a time are passed over: few distinct values, so ties abound,
  // and the best ones late in the row.
  std::mt19937 random(4);
  std::uniform_int_distribution<int> value(0, 40);
  for (const size_t size : {8, 9, 100, 1003}) {
    std::vector<float> values(size);
    for (size_t i = 0; i < size; ++i) values[i] = static_cast<float>(value(random)) + (i > size - 4 ? 50.0f : 0.0f);
    std::vector<size_t> order(size);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
    for (const size_t k : {1, 3, 8}) {
      const std::vector<size_t> expected(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(std::min(k, size)));
      EXPECT_EQ(top_k(values.data(), size, k), expected) << size << " values, k " << k;
    }
  }
}

}  // namespace
