/*
 * Checks the arithmetic for turning the volume down and for fading between two volumes. Requests
 * are written as raw JSON text because the difference between 50, 50.0 and "50" matters:
 * percentages and step counts must be whole numbers, while volumes may be whole or fractional.
 * Results are compared with a tiny tolerance, except the end of a fade, which must be exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(AudioAttenuatedVolume, LowersByTheClampedPercentage) {
  struct Case {
    const char* request;
    double target;
  };
  // The percentage is held within 0 to 100, so 150 acts as 100 and -20 as 0, and even the smallest
  // 64-bit number is accepted. At 70 percent, 0.8 becomes 0.8 * 0.3 = 0.24. The volume itself is
  // not limited: 1.5 at 50 percent gives 0.75.
  const Case cases[] = {
      {R"({"originalVolume":0.8,"attenuationPercent":0})", 0.8},
      {R"({"originalVolume":0.8,"attenuationPercent":70})", 0.24},
      {R"({"originalVolume":0.8,"attenuationPercent":100})", 0.0},
      {R"({"originalVolume":0.8,"attenuationPercent":150})", 0.0},
      {R"({"originalVolume":0.8,"attenuationPercent":-20})", 0.8},
      {R"({"originalVolume":1.5,"attenuationPercent":50})", 0.75},
      {R"({"originalVolume":1,"attenuationPercent":-9223372036854775808})", 1.0},
  };
  for (const auto& c : cases) {
    const auto answer = call_json(pelko_audio_attenuated_volume, json::parse(c.request).value());
    // The fallback of -1.0 matches no expected volume, so a missing key fails even where 0.0 is
    // expected.
    EXPECT_NEAR(answer.value("targetVolume", -1.0), c.target, 1e-12) << c.request;
  }
}

TEST(AudioAttenuatedVolume, RefusesMissingKeysAndFractionalPercentages) {
  // 50.0 is refused although its value is whole, and 9223372036854775808 is one more than a signed
  // 64-bit number can hold.
  for (const char* request : {R"({"originalVolume":0.8})", R"({"attenuationPercent":50})",
                              R"({"originalVolume":"0.8","attenuationPercent":50})",
                              R"({"originalVolume":0.8,"attenuationPercent":50.0})",
                              R"({"originalVolume":0.8,"attenuationPercent":9223372036854775808})",
                              R"({"originalVolume":0.8,"attenuationPercent":null})", "[]"}) {
    EXPECT_FALSE(call(pelko_audio_attenuated_volume, request)) << request;
  }
}

TEST(AudioFadeSteps, StepsEvenlyAndEndsExactlyOnTheTarget) {
  struct Case {
    const char* request;
    std::vector<double> steps;
  };
  // The starting volume is not listed: from 0.2 to 1.0 in 4 steps, each adds 0.8 / 4 = 0.2, giving
  // 0.4, 0.6, 0.8, 1.0. A count of zero or less still gives one step, straight to the target.
  // Equal volumes keep their full number of steps.
  const Case cases[] = {
      {R"({"startVolume":1.0,"targetVolume":0.3,"stepCount":10})",
       {0.93, 0.86, 0.79, 0.72, 0.65, 0.58, 0.51, 0.44, 0.37, 0.3}},
      {R"({"startVolume":0.2,"targetVolume":1.0,"stepCount":4})", {0.4, 0.6, 0.8, 1.0}},
      {R"({"startVolume":0.2,"targetVolume":1.0,"stepCount":2})", {0.6, 1.0}},
      {R"({"startVolume":0.2,"targetVolume":1.0,"stepCount":1})", {1.0}},
      {R"({"startVolume":0.2,"targetVolume":1.0,"stepCount":0})", {1.0}},
      {R"({"startVolume":0.2,"targetVolume":1.0,"stepCount":-3})", {1.0}},
      {R"({"startVolume":0.5,"targetVolume":0.5,"stepCount":3})", {0.5, 0.5, 0.5}},
  };
  for (const auto& c : cases) {
    const auto steps = call_json(pelko_audio_fade_steps, json::parse(c.request).value()).value("steps", json::Value());
    // Stops the test on a wrong count, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(steps.size(), c.steps.size()) << c.request;
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i].get<double>(), c.steps[i], 1e-12) << c.request;
    // Compared without tolerance, so rounding from the steps before must not leak into the final
    // volume.
    EXPECT_EQ(steps.back().get<double>(), c.steps.back()) << "the last step is the target itself";
  }
}

TEST(AudioFadeSteps, RefusesMissingKeysFractionsAndCountsBeyondAnyFade) {
  // 1000 is the largest count accepted and 1001 is refused, which bounds the length of the answer.
  EXPECT_TRUE(call(pelko_audio_fade_steps, R"({"startVolume":0,"targetVolume":1,"stepCount":1000})"));
  for (const char* request : {R"({"targetVolume":1,"stepCount":10})", R"({"startVolume":0,"stepCount":10})",
                              R"({"startVolume":0,"targetVolume":1})",
                              R"({"startVolume":0,"targetVolume":1,"stepCount":10.0})",
                              R"({"startVolume":0,"targetVolume":true,"stepCount":10})",
                              R"({"startVolume":0,"targetVolume":1,"stepCount":1001})",
                              R"({"startVolume":0,"targetVolume":1,"stepCount":9223372036854775807})"}) {
    EXPECT_FALSE(call(pelko_audio_fade_steps, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
