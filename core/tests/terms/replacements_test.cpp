#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

using Rules = std::vector<std::pair<const char*, const char*>>;

Value entries(const Rules& rules) {
  Value array = Value::array();
  for (const auto& [heard, write] : rules) array.push_back({{"heard", heard}, {"write", write}});
  return array;
}

TEST(ReplacementsApply, WholeWordsAnyCaseOnePass) {
  struct Case {
    Rules rules;
    const char* text;
    const char* corrected;
  };
  const Rules cat = {{"cat", "dog"}};
  const Rules jira = {{"jira", "ticket tracker"}};
  const Case cases[] = {
      {cat, "", ""},
      {{}, "Some text", "Some text"},
      {cat, "concatenate cats", "concatenate cats"},
      {cat, "the cat's toy", "the dog's toy"},
      {cat, "a big Cat sat", "a big dog sat"},
      {cat, "cat_x x_cat 2cat cat2", "dog_x x_dog 2cat cat2"},  // "_" is no letter here
      {{{"Open AI", "OpenAI"}}, "open ai, OPEN AI, Open Ai, open  ai", "OpenAI, OpenAI, OpenAI, open  ai"},
      // Capitals at a sentence start.
      {jira, "Done. Jira is down", "Done. Ticket tracker is down"},
      {jira, "Jira is down", "Ticket tracker is down"},
      {jira, "we use Jira", "we use ticket tracker"},
      {jira, "one\njira", "one\nticket tracker"},
      {jira, "one\n Jira", "one\n Ticket tracker"},
      {jira, "Why? Jira! Jira… Jira", "Why? Ticket tracker! Ticket tracker… Ticket tracker"},
      {{{"ios", "iOS"}}, "Ios is fine", "iOS is fine"},
      {{{"strasse", "ßtraße"}}, "Strasse", "SStraße"},
      // Longest match, then the earlier entry.
      {{{"new", "N"}, {"new york", "NYC"}}, "new york, new jersey", "NYC, N jersey"},
      {{{"new", "first"}, {"NEW", "second"}}, "new", "first"},
      // A written text is never searched again.
      {{{"a", "b"}, {"b", "c"}}, "a", "b"},
      {{{"a", "b c"}, {"c", "d"}}, "a", "b c"},
      // Deleting keeps the spaces; the next word start is judged on what came before the match.
      {{{"um", ""}}, "so um yes", "so  yes"},
      {{{"um", ""}, {"yes", "no"}}, "so um yes", "so  no"},
      {{{"um", ""}, {"-y", "Z"}}, "b-um-y", "b-Z"},
      {{{"ab", "c"}, {"d", "e"}}, "ab d abd", "c e abd"},
      // The word start is judged on what was written, not on what was matched.
      {{{"a.", "b"}, {"-c", "d"}}, "a.-c", "b-c"},
      // Empty "heard" entries are dropped.
      {{{"", "x"}, {"a", "b"}}, "a", "b"},
  };
  for (const auto& c : cases) {
    const Value request = {{"entries", entries(c.rules)}, {"text", c.text}};
    EXPECT_EQ(call_json(pelko_replacements_apply, request), (Value{{"corrected", c.corrected}})) << c.text;
  }
}

TEST(ReplacementsApply, GraphemesNotCodePoints) {
  struct Case {
    const char* heard;
    const char* text;
    const char* corrected;
  };
  const Case cases[] = {
      // "e" followed by a combining acute is one grapheme: "cafe" does not match its start.
      {"cafe", "cafe\u0301 ok", "cafe\u0301 ok"},
      {"cafe\u0301", "Cafe\u0301 ok", "X ok"},
      // No normalisation: precomposed and decomposed spellings differ.
      {"caf\u00e9", "cafe\u0301", "cafe\u0301"},
      // Full lower-casing on both sides, final sigma included.
      {"ΟΔΟΣ", "ΟΔΟΣ \u03bf\u03b4\u03bf\u03c2 \u03bf\u03b4\u03bf\u03c3", "X X \u03bf\u03b4\u03bf\u03c3"},
      {"straße", "STRASSE straße", "STRASSE X"},
  };
  for (const auto& c : cases) {
    const Value request = {{"entries", entries({{c.heard, "X"}})}, {"text", c.text}};
    EXPECT_EQ(call_json(pelko_replacements_apply, request), (Value{{"corrected", c.corrected}})) << c.text;
  }
}

TEST(ReplacementsApply, RequestShape) {
  struct Case {
    const char* request;
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {R"({"entries":[{"heard":"a","write":"b","note":1}],"text":"a","x":2})", R"({"corrected":"b"})"},
      {R"({"entries":[{"heard":""}],"text":"a"})", std::nullopt},
      {R"({"entries":[{"heard":"","write":1}],"text":"a"})", std::nullopt},
      {R"({"entries":[{"write":"b"}],"text":"a"})", std::nullopt},
      {R"({"entries":["a"],"text":"a"})", std::nullopt},
      {R"({"entries":[null],"text":"a"})", std::nullopt},
      {R"({"entries":{},"text":"a"})", std::nullopt},
      {R"({"text":"a"})", std::nullopt},
      {R"({"entries":[]})", std::nullopt},
      {R"({"entries":[],"text":null})", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_replacements_apply, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
