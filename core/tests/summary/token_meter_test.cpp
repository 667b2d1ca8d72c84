/*
 * Requests go through the exported entry as JSON, and the answer is compared as an exact string,
 * so its spacing and member names count too. The character meter charges ASCII and other
 * characters at separate rates and rounds the sum up, while the word meter counts runs of text
 * between white space. The last test reaches the meter from the C++ side and gets a plain number
 * back.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "json/value.h"
#include "terms/style_groups/token_estimate.h"

namespace pelko::testing {
namespace {

std::optional<std::string> token_count(const json::Value& request) {
  return call(pelko_summary_token_count, request.dump());
}

TEST(SummaryTokenCount, CharacterMeter) {
  struct Case {
    json::Value request;
    const char* answer;
  };
  // Rates of 0, -3 and 1e-300 all act as 0.1 characters per token, which keeps the result finite:
  // 10 characters give 10 / 0.1 = 100 and 3 give 30.
  const Case cases[] = {
      {{{"text", ""}}, R"({"tokens":0})"},
      {{{"text", "abc"}}, R"({"tokens":2})"},
      {{{"text", "абв"}}, R"({"tokens":3})"},
      {{{"text", "ab 😀"}, {"meter", "characters"}}, R"({"tokens":3})"},  // 1.5 + 1 rounded up
      {{{"text", "0123456789"}, {"asciiCharactersPerToken", 0}}, R"({"tokens":100})"},
      {{{"text", "0123456789"}, {"asciiCharactersPerToken", -3}}, R"({"tokens":100})"},
      {{{"text", "abcd"}, {"asciiCharactersPerToken", 4.0}, {"otherCharactersPerToken", 0.5}}, R"({"tokens":1})"},
      {{{"text", "ab"}, {"asciiCharactersPerToken", "4"}, {"meter", 7}}, R"({"tokens":1})"},  // wrong kinds: defaults
      {{{"text", "a"}, {"meter", "Words"}}, R"({"tokens":1})"},
      {{{"text", "a b"}, {"asciiCharactersPerToken", 1e-300}}, R"({"tokens":30})"},
  };
  for (const auto& c : cases) EXPECT_EQ(token_count(c.request), c.answer) << c.request.dump();
}

TEST(SummaryTokenCount, WordMeterSplitsOnEveryWhiteSpaceCharacter) {
  struct Case {
    const char* text;
    const char* answer;
  };
  const Case cases[] = {
      {"", R"({"tokens":0})"},
      {"two\xC2\xA0words", R"({"tokens":2})"},
      {"  one\ttwo\nthree\u3000four\u2028five\u0085six  ", R"({"tokens":6})"},
      {"zero\u200Bwidth", R"({"tokens":1})"},  // U+200B is not white space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(token_count({{"text", c.text}, {"meter", "words"}}), c.answer) << c.text;
  }
}

TEST(SummaryTokenCount, RefusesAMissingText) {
  for (const char* request : {"{}", R"({"text":null})", R"({"text":1})", R"({"meter":"words"})"}) {
    EXPECT_FALSE(call(pelko_summary_token_count, request)) << request;
  }
}

TEST(CountTokensViaExport, AsksTheMeterThroughTheFrame) {
  EXPECT_EQ(style_groups::count_tokens_via_export(""), 0u);
  EXPECT_EQ(style_groups::count_tokens_via_export("abc"), 2u);
  EXPECT_EQ(style_groups::count_tokens_via_export("привет, мир"), 10u);  // 2 ASCII + 9 others
  // The length is passed because the literal holds a NUL. Cut there, the text would be "a" with 1
  // token; all three characters weigh 1.5, rounded up to 2.
  EXPECT_EQ(style_groups::count_tokens_via_export(std::string("a\0b", 3)), 2u);
}

}  // namespace
}  // namespace pelko::testing
