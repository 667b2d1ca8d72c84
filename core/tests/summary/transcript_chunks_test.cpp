/*
 * A transcript is turned into numbered lines, small windows and large chunks, and these tests pin
 * where each split falls. Windows and chunks answer with line indexes, not texts, so the order of
 * the request's lines is what gives the numbers their meaning. Both add up token weights until a
 * target is reached; a window then names its neighbours as context, while a chunk takes over
 * trailing lines of the one before.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SummaryTranscriptLine, NumberedForm) {
  struct Case {
    Value speaker;
    const char* line;
  };
  // Only a positive whole number names a speaker. 0, -1, 2.5 and the string "2" fall back to the
  // channel label instead of refusing the request.
  const Case cases[] = {{0, "[3][participants] Fine"},  {7, "[3][speaker7] Fine"}, {-1, "[3][participants] Fine"},
                        {2.5, "[3][participants] Fine"}, {"2", "[3][participants] Fine"}};
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_summary_transcript_line,
                        {{"index", 3}, {"channel", "participants"}, {"speaker", c.speaker}, {"text", "Fine"}}),
              Value({{"line", c.line}}))
        << c.speaker;
  }
  // The index is stricter than the speaker: 2.0 is refused although its value is whole, and so is
  // a negative one.
  for (const char* request : {R"({"index":2.0,"channel":"me","text":"a"})", R"({"index":-1,"channel":"me","text":"a"})",
                              R"({"index":1,"text":"a"})"}) {
    EXPECT_FALSE(call(pelko_summary_transcript_line, request)) << request;
  }
}

Value counted_lines(std::size_t count, int tokens) {
  Value lines = Value::array();
  for (std::size_t i = 0; i < count; ++i) lines.push_back({{"channel", "me"}, {"text", "x"}, {"tokenCount", tokens}});
  return lines;
}

TEST(SummaryWindows, ClosedAtTheTargetWithNeighboursAsContext) {
  EXPECT_EQ(call(pelko_summary_windows, R"({"lines":[]})"), R"({"windows":[]})");
  // Eight lines of 10 tokens close a window at 80, so 20 lines split into 8, 8 and 4.
  const Value windows = call_json(pelko_summary_windows, {{"lines", counted_lines(20, 10)}})["windows"];
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0], Value({{"before", Value::array()}, {"core", {0, 1, 2, 3, 4, 5, 6, 7}},
                               {"after", {8, 9, 10, 11, 12, 13, 14, 15}}}));
  EXPECT_EQ(windows[1]["before"], windows[0]["core"]);
  EXPECT_EQ(windows[1]["after"], Value({16, 17, 18, 19}));
  EXPECT_EQ(windows[2]["after"], Value::array());

  EXPECT_EQ(call_json(pelko_summary_windows, {{"lines", counted_lines(30, 0)}})["windows"].size(), 1u);
  // Without a count a line of "[999][me] x" (11 ASCII characters) weighs 3 tokens.
  Value plain = Value::array();
  for (int i = 0; i < 3; ++i) plain.push_back({{"channel", "me"}, {"text", "x"}});
  // Two lines reach 3 + 3 = 6 and close a window, and the third opens another. At two characters
  // per token each line would weigh 6 and there would be three windows.
  EXPECT_EQ(call_json(pelko_summary_windows, {{"lines", plain}, {"targetTokens", 6}})["windows"].size(), 2u);
  // A negative target is not compared as it stands, or each line would close its own window; 0 is
  // refused outright.
  EXPECT_EQ(call_json(pelko_summary_windows, {{"lines", plain}, {"targetTokens", -6}})["windows"].size(), 1u);
  EXPECT_FALSE(call(pelko_summary_windows, json::write({{"lines", plain}, {"targetTokens", 0}})));
  EXPECT_FALSE(call(pelko_summary_windows, R"({"lines":[{"channel":"me"}]})"));
}

// A line whose chunk estimate is `tokens`: "[999][me] " is 10 ASCII characters, 5 tokens.
Value line_of_tokens(int tokens) { return {{"channel", "me"}, {"text", std::string(2 * (tokens - 5), 'a')}}; }

TEST(SummaryChunks, PrimaryChunksThenTheCarry) {
  EXPECT_EQ(call(pelko_summary_chunks, R"({"strategyId":"eight-k-v2","lines":[]})"), R"({"chunks":[]})");
  EXPECT_FALSE(call(pelko_summary_chunks, R"({"strategyId":"eight-k","lines":[]})"));
  EXPECT_FALSE(call(pelko_summary_chunks, R"({"strategyId":"eight-k-v2","lines":[1]})"));

  // four-k-v1: target 1800, limit 2500 - 200 = 2300, overlap 200.
  const Value lines = {line_of_tokens(3000), line_of_tokens(1000), line_of_tokens(150), line_of_tokens(100),
                       line_of_tokens(900),  line_of_tokens(1200)};
  // The carry is added after the primary chunks are cut and does not count towards the limit: the
  // second chunk weighs 3000 + 2150 = 5150, far above 2300.
  const Value chunks = call_json(pelko_summary_chunks, {{"strategyId", "four-k-v1"}, {"lines", lines}})["chunks"];
  // Primary: [0] alone (over the limit), [1,2,3,4] closes at 2150 >= 1800, [5].
  // Carries: line 0 alone though longer than the overlap; 100 + 900 passes 200, so only line 4.
  EXPECT_EQ(chunks, Value({{0}, {0, 1, 2, 3, 4}, {4, 5}}));

  // A line that would pass the limit closes the open chunk first.
  const Value over = {line_of_tokens(1500), line_of_tokens(900)};
  EXPECT_EQ(call_json(pelko_summary_chunks, {{"strategyId", "four-k-v1"}, {"lines", over}})["chunks"],
            Value({{0}, {0, 1}}));
}

}  // namespace
}  // namespace pelko::testing
