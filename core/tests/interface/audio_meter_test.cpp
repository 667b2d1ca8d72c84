#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(AudioLevel, RisesWithTheAttackAndFallsWithTheRelease) {
  struct Case {
    const char* request;
    double level;
  };
  const Case cases[] = {
      {R"({})", 0.0},
      // -20 dB is two thirds of the default range.
      {R"({"rms":0.1})", 0.4},
      {R"({"rms":0.1,"smoothed":0.5})", 0.6},
      {R"({"rms":0,"smoothed":0.8})", 0.68},
      // Below the range and silence both sit at its bottom; above full scale counts as full scale.
      {R"({"rms":0.0001,"smoothed":0.5})", 0.425},
      {R"({"rms":-1,"smoothed":0.5})", 0.425},
      {R"({"rms":2})", 0.6},
      // Standing still takes the release and stays put.
      {R"({"rms":1,"smoothed":1})", 1.0},
      // A previous value outside 0..1 is carried through, not clamped.
      {R"({"rms":1,"smoothed":5})", 4.4},
      {R"({"rms":0.1,"minimumDecibels":-40,"maximumDecibels":0})", 0.3},
      // Values of another kind count as absent.
      {R"({"rms":"0.5","smoothed":[1]})", 0.0},
  };
  for (const auto& c : cases) {
    const auto answer = call_json(pelko_audio_level, json::parse(c.request).value());
    EXPECT_NEAR(answer.value("level", -1.0), c.level, 1e-12) << c.request;
  }
}

TEST(AudioLevel, UsesTheRequestedRangeOnlyWhenBothEndsMakeOne) {
  struct Case {
    const char* request;
    const char* range;
  };
  const Case cases[] = {
      {R"({"minimumDecibels":-40,"maximumDecibels":-10})", R"("maximumDecibels":-10.0,"minimumDecibels":-40.0)"},
      {R"({"minimumDecibels":-40})", R"("maximumDecibels":0.0,"minimumDecibels":-60.0)"},
      {R"({"minimumDecibels":-10,"maximumDecibels":-40})", R"("maximumDecibels":0.0,"minimumDecibels":-60.0)"},
      {R"({"minimumDecibels":-10,"maximumDecibels":-10})", R"("maximumDecibels":0.0,"minimumDecibels":-60.0)"},
      {R"({"minimumDecibels":-40,"maximumDecibels":"0"})", R"("maximumDecibels":0.0,"minimumDecibels":-60.0)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_audio_level, c.request), std::string(R"({"level":0.0,)") + c.range + "}") << c.request;
  }
  EXPECT_FALSE(call(pelko_audio_level, "[]"));
  EXPECT_FALSE(call(pelko_audio_level, "0.5"));
}

TEST(AudioLevelConstants, AnswerTheMeterCoefficientsAndRange) {
  for (const char* request : {static_cast<const char*>(nullptr), "not json"}) {
    EXPECT_EQ(call(pelko_audio_level_constants, request),
              R"({"attack":0.6,"defaultMaximumDecibels":0.0,"defaultMinimumDecibels":-60.0,"release":0.15})");
  }
}

}  // namespace
}  // namespace pelko::testing
