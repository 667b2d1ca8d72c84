/*
 * Pins the input gain constants, which are answered even when the argument is not JSON.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(InputGain, Constants) {
  EXPECT_EQ(call(pelko_input_gain, "ignored"),
            R"({"activeOverNoise":31.6228,"decibels":3.0,"floorDBFS":-45.0,"frameDivisor":20,"noisePercentile":10})");
}

}  // namespace
}  // namespace pelko::testing
