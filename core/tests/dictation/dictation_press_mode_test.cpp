/*
 * Checks how a key press is told apart as hold-to-talk or secretary mode, and how polling the held
 * key notices its release. Both rules depend on elapsed times and samples supplied in the request,
 * so the tests can place values on either side of a threshold without waiting.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(DictationPress, Constants) {
  EXPECT_EQ(call(pelko_dictation_press_constants, nullptr),
            R"({"holdThresholdSeconds":0.5,"minRecordingDuration":0.4,"pollIntervalSeconds":0.05,)"
            R"("pollMissesToRelease":3,"pollSelfCheckSeconds":0.5})");
}

TEST(DictationPress, ModeSettlesHoldOrSecretary) {
  struct Case {
    const char* request;
    const char* mode;
  };
  // The cases show the order of the rules. A menu source settles the mode whatever the times say;
  // then a known release time decides, with 0.5 itself counting as a hold. Without one, the mode
  // stays undecided below 0.5 seconds even if the modifier is already up, and from 0.5 on only an
  // explicit false for modifierHeld gives "secretary".
  const Case cases[] = {
      {R"({"source":"menu","elapsedSeconds":0,"releasedAfterSeconds":3,"modifierHeld":true})", "secretary"},
      {R"({"source":"hotkey","elapsedSeconds":3,"releasedAfterSeconds":0.49})", "secretary"},
      {R"({"source":"hotkey","elapsedSeconds":3,"releasedAfterSeconds":0.5,"modifierHeld":false})", "holdToTalk"},
      {R"({"source":"hotkey","elapsedSeconds":0.49})", "undecided"},
      {R"({"source":"hotkey","elapsedSeconds":0.49,"modifierHeld":false})", "undecided"},
      {R"({"source":"hotkey","elapsedSeconds":0.5})", "holdToTalk"},
      {R"({"source":"hotkey","elapsedSeconds":0.5,"releasedAfterSeconds":null,"modifierHeld":null})", "holdToTalk"},
      {R"({"source":"hotkey","elapsedSeconds":0.5,"modifierHeld":true})", "holdToTalk"},
      {R"({"source":"hotkey","elapsedSeconds":0.5,"modifierHeld":false})", "secretary"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_dictation_press_mode, c.request), "{\"mode\":\"" + std::string(c.mode) + "\"}") << c.request;
  }
  // Null is accepted for the two optional keys, but a value of another kind is refused, as are an
  // unknown source and a missing or textual elapsed time.
  for (const char* request : {R"({"source":"keyboard","elapsedSeconds":1})", R"({"source":"Menu","elapsedSeconds":1})",
                              R"({"elapsedSeconds":1})", R"({"source":"hotkey"})",
                              R"({"source":"hotkey","elapsedSeconds":"1"})",
                              R"({"source":"hotkey","elapsedSeconds":1,"releasedAfterSeconds":true})",
                              R"({"source":"hotkey","elapsedSeconds":1,"modifierHeld":1})"}) {
    EXPECT_FALSE(call(pelko_dictation_press_mode, request)) << request;
  }
}

TEST(DictationPress, HoldPollCountsMissesAfterTheLastHeldSample) {
  struct Case {
    const char* request;
    const char* verdict;
  };
  // Misses are counted from the last true sample: two after it still mean held, three mean
  // released, whatever the elapsed time. Without a true sample there is no release to detect, so
  // four misses at 0.2 seconds are still held, and from 0.5 seconds the poll itself is reported as
  // broken.
  const Case cases[] = {
      {R"({"samples":[true,false,false],"elapsedSeconds":9})", "held"},
      {R"({"samples":[true,false,false,false],"elapsedSeconds":0})", "released"},
      {R"({"samples":[false,true,false],"elapsedSeconds":9})", "held"},
      {R"({"samples":[],"elapsedSeconds":0.4})", "held"},
      {R"({"samples":[],"elapsedSeconds":0.5})", "pollBroken"},
      {R"({"samples":[false,false,false,false],"elapsedSeconds":0.2})", "held"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_dictation_hold_poll, c.request), "{\"verdict\":\"" + std::string(c.verdict) + "\"}")
        << c.request;
  }
  for (const char* request : {R"({"elapsedSeconds":1})", R"({"samples":[true,1],"elapsedSeconds":1})",
                              R"({"samples":null,"elapsedSeconds":1})", R"({"samples":[]})"}) {
    EXPECT_FALSE(call(pelko_dictation_hold_poll, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
