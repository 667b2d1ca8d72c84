/*
 * Checks how much of the current live text is confirmed by the previous one. The two are compared
 * word by word from the start, and the answer is a byte length within the current text, not the
 * previous one.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(LiveText, ConfirmedLengthCountsBytesOfTheAgreeingHead) {
  struct Case {
    const char* previous;
    const char* current;
    std::uint64_t length;
  };
  // "«привет» мир" gives 16: twelve bytes of letters and two for each quote mark. Leading spaces
  // count, so "  hello" gives 7, but a space after the last agreeing word does not. Case and
  // punctuation are ignored, yet "$" is not treated as punctuation, so "$5" and "5" differ.
  const Case cases[] = {
      {"Hello, world", "hello world again", 11},
      {"", "anything at all", 0},
      {" \t\n", "anything", 0},
      {"a b c", "a x c", 1},
      {"hello", "  hello", 7},
      {"привет", "привет мир", 12},
      {"ПРИВЕТ!", "«привет» мир", 16},
      {"$5 now", "5 now", 0},
      {"a\tb c", "a\xC2\xA0" "b\xE3\x80\x80" "d", 4},  // tab, no-break and ideographic spaces split words
      {"- ok", "... ok", 6},
      {"a b", "a b ", 3},
      {"a b c", "a b", 3},
  };
  for (const auto& c : cases) {
    const auto answer = call(pelko_live_text_confirmed_length,
                             json::write({{"previous", c.previous}, {"current", c.current}}));
    EXPECT_EQ(answer, "{\"length\":" + std::to_string(c.length) + "}") << c.previous << " / " << c.current;
  }
  // Both texts must be present and be strings; an empty string is valid and gives 0.
  for (const char* request : {R"({"previous":"a"})", R"({"current":"a"})", R"({"previous":null,"current":"a"})",
                              R"({"previous":"a","current":1})"}) {
    EXPECT_FALSE(call(pelko_live_text_confirmed_length, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
