/*
 * Checks the time budget that the tail entry gives for a text or for a list of groups. Each
 * request goes in as JSON text and the answer is compared as a whole string, so key order and
 * number format are part of what is checked. The rows take their numbers from the constants: base
 * plus time per token, held between floor and ceiling.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"
#include "json/writer.h"

namespace pelko::testing {
namespace {

using json::Value;

// Takes a count of letters, not bytes: each letter is two bytes in UTF-8, so a budget that counted
// bytes would fail the row that uses this.
std::string cyrillic(std::size_t letters) {
  std::string text;
  for (std::size_t i = 0; i < letters; ++i) text += "ж";
  return text;
}

TEST(DictationTail, Constants) {
  EXPECT_EQ(call(pelko_dictation_tail_constants, "{}"),
            R"({"baseSeconds":8.0,"ceilingSeconds":45.0,"floorSeconds":15.0,"perTokenMs":60.0})");
}

TEST(DictationTail, BudgetGrowsWithTheTokensWithinItsLimits) {
  struct Case {
    const char* name;
    Value request;
    const char* seconds;
  };
  // 1000 ASCII characters make 500 tokens, so 8 + 500 * 0.06 = 38 seconds. 400 ASCII characters
  // and 50 Cyrillic letters make 200 + 50 tokens, so 8 + 15 = 23. Limits apply to each group
  // before the sum: two tiny groups give 15 + 15 = 30, two long ones 45 + 38 = 83.
  const Case cases[] = {
      {"no text", Value::object(), "15.0"},
      {"a text of another kind", {{"text", 5}}, "15.0"},
      {"500 tokens", {{"text", std::string(1000, 'a')}}, "38.0"},
      {"1000 tokens reach the ceiling", {{"text", std::string(2000, 'a')}}, "45.0"},
      {"other characters count one token each", {{"text", std::string(400, 'a') + cyrillic(50)}}, "23.0"},
      {"groups are limited each by itself", {{"groups", {"a", "b"}}, {"text", std::string(1000, 'a')}}, "30.0"},
      {"groups may exceed the ceiling together", {{"groups", {std::string(2000, 'a'), std::string(1000, 'a')}}}, "83.0"},
      {"empty groups fall back to the text", {{"groups", Value::array()}, {"text", std::string(1000, 'a')}}, "38.0"},
      {"groups of another kind fall back to the text", {{"groups", "a"}, {"text", std::string(1000, 'a')}}, "38.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(pelko_dictation_tail_budget, json::write(c.request)), "{\"seconds\":" + std::string(c.seconds) + "}")
        << c.name;
  }
  // A groups value that is not an array falls back to the text, but an array holding one
  // non-string refuses the whole request.
  EXPECT_FALSE(call(pelko_dictation_tail_budget, R"({"groups":["a",1]})"));
  EXPECT_FALSE(call(pelko_dictation_tail_budget, R"({"groups":[null]})"));
}

}  // namespace
}  // namespace pelko::testing
