/*
 * Checks the published log limits and the paging of log lines, which are handed over oldest first
 * and answered newest first. The helpers build numbered lines and turn a request into a parsed
 * page, so each case can name the exact line it expects at every position.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/value.h"

namespace pelko::testing {
namespace {

json::Value numbered_lines(int count) {
  json::Value lines = json::Value::array();
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// A request that gets no answer becomes a null value, which the object check in the paging test
// then reports.
json::Value page(const json::Value& request) {
  const auto answer = call(pelko_debug_log_page, request.dump());
  if (!answer) return nullptr;
  return json::Value::parse(*answer);
}

TEST(LogLimits, AnswersTheTwoLimits) {
  EXPECT_EQ(call(pelko_log_limits, nullptr), R"({"keepLines":20000,"maxBytes":5242880})");
  EXPECT_EQ(call(pelko_log_limits, "not json"), R"({"keepLines":20000,"maxBytes":5242880})");
}

TEST(DebugLogPage, PagesNewestFirst) {
  struct Case {
    int lines;
    int offset;
    int first;  // newest line on the page, -1 for an empty page
    int count;
    int next_offset;
    bool has_more;
  };
  const Case cases[] = {
      {250, 0, 249, 100, 100, true},  {250, 100, 149, 100, 200, true}, {250, 200, 49, 50, 250, false},
      {100, 0, 99, 100, 100, false},  {0, 0, -1, 0, 0, false},         {250, 900, -1, 0, 250, false},
  };
  for (const auto& c : cases) {
    const auto answer = page({{"lines", numbered_lines(c.lines)}, {"offset", c.offset}});
    ASSERT_TRUE(answer.is_object()) << c.lines << "/" << c.offset;
    ASSERT_EQ(answer["lines"].size(), static_cast<std::size_t>(c.count)) << c.lines << "/" << c.offset;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(answer["lines"][i], "line " + std::to_string(c.first - i));
    EXPECT_EQ(answer["nextOffset"], c.next_offset);
    EXPECT_EQ(answer["hasMore"], c.has_more);
  }
}

TEST(DebugLogPage, PassesLinesThroughUnchanged) {
  EXPECT_EQ(call(pelko_debug_log_page, R"({"lines":["  a\tb  ","",  "\u00e9\n"],"offset":0})"),
            R"({"hasMore":false,"lines":["é\n","","  a\tb  "],"nextOffset":3})");
}

TEST(DebugLogPage, RefusesMalformedRequests) {
  // The offset must be written as an integer: 10.0 and 1e1 are whole numbers but are still
  // refused.
  for (const char* request : {
           R"({"lines":[],"offset":10.0})", R"({"lines":[],"offset":-1})", R"({"lines":["a",1],"offset":0})",
           R"({"lines":["a",null],"offset":0})", R"({"lines":"a","offset":0})", R"({"offset":0})",
           R"({"lines":[]})", R"({"lines":[],"offset":1e1})", R"([])",
       }) {
    EXPECT_FALSE(call(pelko_debug_log_page, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
