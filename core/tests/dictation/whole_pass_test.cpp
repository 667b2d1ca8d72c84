/*
 * Sends JSON requests to the plan and pick entries and checks their answers as exact text, so key
 * order and number format count as much as the values. Plan decides whether a whole pass is run,
 * and pick then chooses between its text and the joined text. A refused request gives a null
 * answer, which call turns into an empty optional. That is a different result from an answer that
 * says "run":false.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

TEST(WholePass, PlanRunsWhenTheEstimateFitsTheDeadline) {
  struct Case {
    const char* request;
    bool run;
  };
  // The estimate is audio length times rate, and it may equal the deadline: 60 * 0.05 = 3.0 runs,
  // 60 * 0.051 = 3.06 does not. Zero length does not run even though its estimate is 0. A null
  // rate counts as a missing one, and a negative rate does not stop the run.
  const Case cases[] = {
      {R"({"audioSeconds":60,"overflowed":false,"recognitionSecondsPerAudioSecond":0.05})", true},
      {R"({"audioSeconds":60,"overflowed":false,"recognitionSecondsPerAudioSecond":0.051})", false},
      {R"({"audioSeconds":60.5,"overflowed":false})", false},
      {R"({"audioSeconds":0,"overflowed":false,"recognitionSecondsPerAudioSecond":0})", false},
      {R"({"audioSeconds":-3,"overflowed":false})", false},
      {R"({"audioSeconds":12,"overflowed":false})", true},
      {R"({"audioSeconds":12,"overflowed":false,"recognitionSecondsPerAudioSecond":null})", true},
      {R"({"audioSeconds":12,"overflowed":true})", false},
      {R"({"audioSeconds":59,"overflowed":false,"recognitionSecondsPerAudioSecond":0})", true},
      {R"({"audioSeconds":59,"overflowed":false,"recognitionSecondsPerAudioSecond":-2})", true},
      {R"({"audioSeconds":5,"overflowed":false,"recognitionSecondsPerAudioSecond":0.6})", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_whole_pass_plan, c.request),
              std::string("{\"deadlineSeconds\":3.0,\"run\":") + (c.run ? "true" : "false") + "}")
        << c.request;
  }
  // A missing or mistyped field is refused outright, so 0 does not pass for false in overflowed.
  for (const char* request : {R"({"overflowed":false})", R"({"audioSeconds":"5","overflowed":false})",
                              R"({"audioSeconds":5})", R"({"audioSeconds":5,"overflowed":0})",
                              R"({"audioSeconds":5,"overflowed":false,"recognitionSecondsPerAudioSecond":"fast"})"}) {
    EXPECT_FALSE(call(pelko_whole_pass_plan, request)) << request;
  }
}

TEST(WholePass, PickPrefersANonBlankWholePass) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // The whole text is trimmed, including the wide space U+3000 and the no-break space U+00A0, and
  // wins if something is left. The joined text comes back untouched, with its outer and double
  // spaces.
  const Case cases[] = {
      {R"({"whole":"  Hello there. ","joined":"hello there"})", R"({"source":"whole","text":"Hello there."})"},
      {"{\"whole\":\"\\u3000Hi\\u00a0\\n\",\"joined\":\"hi\"}", R"({"source":"whole","text":"Hi"})"},
      {R"({"whole":"   ","joined":" hello  there "})", R"({"source":"joined","text":" hello  there "})"},
      {R"({"whole":null,"joined":" x "})", R"({"source":"joined","text":" x "})"},
      {R"({"joined":""})", R"({"source":"joined","text":""})"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_whole_pass_pick, c.request), c.answer) << c.request;
  // Only joined is required; whole may be missing or null but not a number.
  for (const char* request : {R"({"whole":"a"})", R"({"joined":null})", R"({"joined":"a","whole":1})"}) {
    EXPECT_FALSE(call(pelko_whole_pass_pick, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
