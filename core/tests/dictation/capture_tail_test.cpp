/*
 * Checks how the end of a recording is judged as speech or silence from a list of frame levels in
 * decibels. Small builders make the lists, and speaking() wraps them in a request and returns the
 * raw JSON answer, or nothing on refusal.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

std::optional<std::string> speaking(const Value& frames) {
  return call(pelko_capture_tail_is_speaking, json::write({{"frames", frames}}));
}

Value repeated(std::size_t count, double decibels) { return Value(std::vector<double>(count, decibels)); }

Value alternating(std::size_t count) {
  Value frames = Value::array();
  // Even places are loud, so 25 frames end on 0 dB and 24 frames end on -40 dB.
  for (std::size_t i = 0; i < count; ++i) frames.push_back(i % 2 == 0 ? 0 : -40);
  return frames;
}

TEST(CaptureTail, Constants) {
  EXPECT_EQ(call(pelko_capture_tail_constants, nullptr),
            R"({"extraMaxSeconds":0.8,"frameSeconds":0.02,"graceSeconds":0.4,"minContrastDecibels":12.0,"silenceSeconds":0.2})");
}

TEST(CaptureTail, SpeakingTest) {
  const std::string yes = R"({"speaking":true})";
  const std::string no = R"({"speaking":false})";

  EXPECT_EQ(speaking(alternating(24)), no) << "too few frames";
  EXPECT_EQ(speaking(alternating(25)), yes) << "spread 40 dB, threshold -20 dB, last frame 0 dB";

  Value one_peak = repeated(40, -30);
  one_peak[20] = -10;
  EXPECT_EQ(speaking(one_peak), no) << "both percentiles are -30 dB";

  Value early_speech = repeated(30, -50);
  // Half the frames are loud, so the spread is wide enough and only their position, 0 to 14,
  // decides.
  for (int i = 0; i < 15; ++i) early_speech[i] = -10;
  EXPECT_EQ(speaking(early_speech), no) << "loud frames only before the last ten";
  // Place 20 is the first of the last ten in a list of 30.
  early_speech[20] = -10;
  EXPECT_EQ(speaking(early_speech), yes);

  Value small_spread = alternating(30);
  for (auto& frame : small_spread) frame = frame == 0 ? Value(-29) : Value(-40);
  EXPECT_EQ(speaking(small_spread), no) << "a spread of 11 dB is below the contrast";

  Value with_texts = alternating(25);
  // Only 23 numbers are left among 25 entries, so the minimum length goes by entries. Loud frames
  // remain at places 16 to 22.
  with_texts[3] = "loud";
  with_texts[24] = nullptr;
  EXPECT_EQ(speaking(with_texts), yes) << "other entries keep their place and never count";
  Value only_texts(std::vector<std::string>(30, "x"));
  EXPECT_EQ(speaking(only_texts), no);

  EXPECT_FALSE(call(pelko_capture_tail_is_speaking, "{}"));
  EXPECT_FALSE(call(pelko_capture_tail_is_speaking, R"({"frames":null})"));
  EXPECT_FALSE(call(pelko_capture_tail_is_speaking, R"({"frames":{}})"));
}

}  // namespace
}  // namespace pelko::testing
