#include <gtest/gtest.h>

#include <optional>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(TermHotwords, GreedyLongestPieceSpelling) {
  struct Case {
    Value tokens;
    Value terms;
    Value lines;
    Value skipped;
  };
  const Value kube = {"\u2581", "ku", "ber", "net", "es"};
  const Case cases[] = {
      {kube, {"kubernetes", "kuber netes"}, {"\u2581 ku ber net es", "\u2581 ku ber \u2581 net es"}, Value::array()},
      {{"ku", "ber", "net", "es", "ku"}, {"kubernetes"}, {"ku ber net es"}, Value::array()},
      {{"a", "ab", "abc", "bcd", "d"}, {"abcd"}, {"abc d"}, Value::array()},
      {{"ab", "c"}, {"abx", "abc"}, {"ab c"}, {"abx"}},
      // Words come from white space; a term without words goes nowhere, a failure keeps its spaces.
      {{"ku"}, {"  ", "", " ku ", " kux "}, {"ku"}, {" kux "}},
      {Value::array(), {"a", " "}, Value::array(), {"a"}},
      // Letter case counts; only texts are terms and tokens.
      {{"ku", 5, nullptr}, {"Ku", 1, nullptr, {{"text", "ku"}}, "ku", "ku"}, {"ku", "ku"}, {"Ku"}},
      // Code points, not bytes: "ё" is one piece.
      {{"\u0451", "\u0436"}, {"\u0451\u0436"}, {"\u0451 \u0436"}, Value::array()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_term_hotwords_encode, {{"tokens", c.tokens}, {"terms", c.terms}}),
              (Value{{"lines", c.lines}, {"skipped", c.skipped}}))
        << c.terms.dump();
  }
}

TEST(TermHotwords, RequestShape) {
  const char* refused[] = {R"({"tokens":[]})", R"({"tokens":{},"terms":[]})", R"({"terms":[]})", R"([])"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_term_hotwords_encode, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
