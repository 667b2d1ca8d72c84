/*
 * Two helpers for phrases are covered: making a readable identifier from a preset's name, and
 * cutting a phrase into lines that can be joined again. The identifier comes from the name where
 * possible, then from the random seed, and is numbered when it is already taken. Cutting and
 * joining are inverse, so a caller can replace the translatable lines and keep the layout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(PhrasePresetIdentifier, ReadableUniqueSafe) {
  struct Case {
    std::string name;
    Value existing;
    const char* seed;
    std::string id;
  };
  // 63 is one below the limit of 64 characters. With " y" added, the cut at 64 leaves a trailing
  // hyphen, which is dropped, so the identifier is the 63 letters again.
  const std::string x63(63, 'x');
  // Taken identifiers are compared without regard to case, and numbering starts at 2. A name
  // without usable characters falls back to the first eight characters of the seed in lower case,
  // and a seed like "{-}" to "list". In the last row "-2" would make 65 characters, so the seed is
  // used instead.
  const Case cases[] = {
      {"My notes!", Value::array(), "s", "My-notes"},
      {"  \u0412\u0441\u0442\u0440\u0435\u0447\u0430  \u0441  \u043a\u043b\u0438\u0435\u043d\u0442\u043e\u043c ", Value::array(), "s",
       "\u0412\u0441\u0442\u0440\u0435\u0447\u0430-\u0441-\u043a\u043b\u0438\u0435\u043d\u0442\u043e\u043c"},
      {"a--b", Value::array(), "s", "a-b"},
      {"snake_case 2", Value::array(), "s", "snake_case-2"},
      {"\u0401\u043b\u043a\u0430 2024", Value::array(), "s", "\u0401\u043b\u043a\u0430-2024"},
      {"My notes", {"my-notes"}, "s", "My-notes-2"},
      {"My notes", {"MY-NOTES", "my-notes-2"}, "s", "My-notes-3"},
      {"!!!", Value::array(), "3F2A9B00c1d2", "3f2a9b00"},
      {"", {"3F2A9B00"}, "3F2A9B00c1d2", "3f2a9b00-2"},
      {"!!!", {"list"}, "{-}", "list-2"},
      {std::string(70, 'q'), Value::array(), "s", std::string(64, 'q')},
      {x63 + " y", Value::array(), "s", x63},
      {x63 + " y", {x63}, "ab", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_phrase_preset_identifier, {{"name", c.name}, {"existingIDs", c.existing}, {"randomSeed", c.seed}}),
              (Value{{"id", c.id}}))
        << c.name;
  }
  const char* refused[] = {R"({"name":"a","existingIDs":[1],"randomSeed":""})", R"({"name":"a","existingIDs":[]})",
                           R"({"name":null,"existingIDs":[],"randomSeed":""})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_phrase_preset_identifier, request), std::nullopt) << request;
}

TEST(PhraseLines, CutAndJoin) {
  struct Line {
    const char* text;
    bool translatable;
  };
  struct Case {
    const char* phrase;
    std::vector<Line> lines;
  };
  // Only a line feed cuts; a carriage return stays in its line, so "a\r\nb\n\r" gives "a\r", "b"
  // and "\r". A final line feed leaves an empty last line, without which joining would lose it.
  // White space alone is not translatable, and an empty phrase has no lines at all.
  const Case cases[] = {
      {"hello", {{"hello", true}}},
      {"a\n\nb", {{"a", true}, {"", false}, {"b", true}}},
      {"a\n", {{"a", true}, {"", false}}},
      {"\n", {{"", false}, {"", false}}},
      {" \t ", {{" \t ", false}}},
      {"a\r\nb\n\r", {{"a\r", true}, {"b", true}, {"\r", false}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Value expected = Value::array();
    Value texts = Value::array();
    for (const auto& line : c.lines) {
      expected.push_back({{"text", line.text}, {"translatable", line.translatable}});
      texts.push_back(line.text);
    }
    EXPECT_EQ(call_json(pelko_phrase_lines_blocks, {{"text", c.phrase}}), (Value{{"lines", expected}})) << c.phrase;
    if (!texts.empty()) {
      EXPECT_EQ(call_json(pelko_phrase_lines_join, {{"lines", texts}}), (Value{{"text", c.phrase}}));
    }
  }
  EXPECT_EQ(call_json(pelko_phrase_lines_join, {{"lines", Value::array()}}), (Value{{"text", ""}}));
  EXPECT_EQ(call(pelko_phrase_lines_join, R"({"lines":["a",1]})"), std::nullopt);
  EXPECT_EQ(call(pelko_phrase_lines_join, R"({"lines":[null]})"), std::nullopt);
  EXPECT_EQ(call(pelko_phrase_lines_blocks, R"({"text":1})"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
