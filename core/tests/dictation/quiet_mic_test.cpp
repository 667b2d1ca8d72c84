/*
 * Checks the test for a quiet microphone, which takes one loudness figure from a list of frame
 * levels and compares it with the threshold. A high percentile is used, so a single loud frame
 * among many quiet ones does not decide the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(QuietMic, Constants) {
  EXPECT_EQ(call(pelko_quiet_mic_constants, nullptr),
            R"({"frameSeconds":0.02,"thresholdDecibels":-42.0,"windowSeconds":1.5})");
}

TEST(QuietMic, CheckTakesThe95thPercentile) {
  std::string twenty_quiet_one_loud;
  for (int i = 0; i < 20; ++i) twenty_quiet_one_loud += "-60,";
  twenty_quiet_one_loud += "-10";
  struct Case {
    std::string frames;
    const char* answer;
  };
  // With 21 sorted frames the position is 0.95 * 20 = 19, the last of the quiet ones, so -60 is
  // the answer. Exactly -42 is not quiet. Entries that are not numbers are skipped, and when none
  // are left the loudness is null and the microphone is not called quiet.
  const Case cases[] = {
      {"-50", R"({"loudnessDecibels":-50.0,"quiet":true})"},
      {"-42", R"({"loudnessDecibels":-42.0,"quiet":false})"},
      {twenty_quiet_one_loud, R"({"loudnessDecibels":-60.0,"quiet":true})"},
      {"-60,-50", R"({"loudnessDecibels":-50.5,"quiet":true})"},  // interpolated at position 0.95
      {R"("x",-30)", R"({"loudnessDecibels":-30.0,"quiet":false})"},
      {"", R"({"loudnessDecibels":null,"quiet":false})"},
      {R"(null,"x")", R"({"loudnessDecibels":null,"quiet":false})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_quiet_mic_check, "{\"frameDecibels\":[" + c.frames + "]}"), c.answer) << c.frames;
  }
  // An empty array is valid, but a missing, null or non-array value is refused.
  for (const char* request : {"{}", R"({"frameDecibels":null})", R"({"frameDecibels":-50})"}) {
    EXPECT_FALSE(call(pelko_quiet_mic_check, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
