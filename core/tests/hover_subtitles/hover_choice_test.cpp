/*
 * Covers the text side of hovering: shortening to a limit, telling whether copied text matches a
 * selection, and choosing between the selection and the sentence. Two kinds of nothing must be
 * kept apart. A malformed request gives a null pointer, seen here as nullopt, while a valid
 * request with nothing to choose gives the JSON text "null".
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(HoverChoice, ShortenAtAWordBoundary) {
  struct Case {
    const char* text;
    unsigned limit;
    const char* shortened;
  };
  // The limit counts visible characters, so three letters with combining accents fit a limit of 3
  // although they are six code points. The ellipsis comes on top of the limit. The cut moves back
  // to the last space, if there is one: the first 5 of "ab  cdef" are "ab  c", which leaves "ab "
  // with one of its two spaces.
  const Case cases[] = {
      {"  Hello wonderful world  ", 11, "Hello…"},
      {"Supercalifragilistic", 5, "Super…"},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, "abcde…"},
      {"abc", 0, "…"},
      {"", 0, ""},
      {"ab  cdef", 5, "ab …"},
      {"e\u0301e\u0301e\u0301", 3, "e\u0301e\u0301e\u0301"},
      {"e\u0301e\u0301e\u0301", 2, "e\u0301e\u0301…"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_hover_shorten, {{"text", c.text}, {"limit", c.limit}}), (Value{{"text", c.shortened}})) << c.text;
  }
  // Zero is a valid limit, but a negative or fractional one is refused here.
  for (const char* request : {R"({"text":"a","limit":-1})", R"({"text":"a","limit":1.5})", R"({"text":"a"})", R"({"limit":1})"}) {
    EXPECT_EQ(call(pelko_hover_shorten, request), std::nullopt) << request;
  }
  EXPECT_EQ(call(pelko_hover_limits, nullptr), R"({"matchProbe":40,"selectionLimit":5000})");
}

TEST(HoverChoice, SameTextComparesTheStartOfTheSelection) {
  const std::string hundred(100, 'q');
  struct Case {
    std::string copied;
    std::string selection;
    bool same;
  };
  // Case, runs of spaces and a trailing ellipsis are ignored, and copied text that is empty after
  // that matches nothing. Only the first 40 characters are compared, so the "z" at position 41
  // makes no difference.
  const Case cases[] = {
      {"Hello,  World…", "hello, world", true},
      {"", "a", false},
      {" \n ", "a", false},
      {"……", "a", false},
      {hundred.substr(0, 40), hundred.substr(0, 40) + "z" + hundred, true},
      {"xx", "xxyy", true},
      {"ΟΔΟΣ", "\u03bf\u03b4\u03bf\u03c2", true},  // the final sigma
      {"abc", "abd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_hover_same_text, {{"copied", c.copied}, {"selection", c.selection}}), (Value{{"same", c.same}}))
        << c.copied;
  }
}

TEST(HoverChoice, SelectionUnderThePointerOrTheSentence) {
  // Covers offsets 10 to 15, as the end at 16 is exclusive; a pointer at 16 therefore gets the
  // sentence.
  const Value selection = {{"text", " word "}, {"start", 10}, {"length", 6}};
  EXPECT_EQ(call(pelko_hover_choose, json::write({{"selection", selection}, {"cursorOffset", 15}, {"sentence", "x"}})),
            R"({"fullLength":4,"isSelection":true,"text":"word"})");
  EXPECT_EQ(call(pelko_hover_choose, json::write({{"selection", selection}, {"cursorOffset", 16}, {"sentence", " Hi "}})),
            R"({"fullLength":4,"isSelection":false,"text":"Hi"})");
  EXPECT_EQ(call(pelko_hover_choose, json::write({{"selection", {{"text", "w"}, {"start", 1}, {"length", 0}}}, {"cursorOffset", 1}})),
            "null");
  // Without a pointer offset the sentence is taken. An empty sentence still gives an answer,
  // whereas a missing one gives "null".
  EXPECT_EQ(call(pelko_hover_choose, json::write({{"selection", selection}, {"sentence", ""}})),
            R"({"fullLength":0,"isSelection":false,"text":""})");
  EXPECT_EQ(call(pelko_hover_choose, R"({})"), "null");
  // A negative limit leaves the text whole here, and fullLength is measured before shortening.
  EXPECT_EQ(call(pelko_hover_choose, R"({"limit":-3,"sentence":"abc def"})"), R"({"fullLength":7,"isSelection":false,"text":"abc def"})");
  EXPECT_EQ(call(pelko_hover_choose, R"({"limit":3,"sentence":"abc def"})"), R"({"fullLength":7,"isSelection":false,"text":"abc…"})");
  // The selection ends at 0, far from the pointer. Computing offset minus start would overflow a
  // signed 64-bit integer, so this guards the way the range is tested.
  EXPECT_EQ(call(pelko_hover_choose, R"({"cursorOffset":9223372036854775807,"selection":{"text":"a","start":-9223372036854775807,"length":9223372036854775807}})"),
            "null");
  // A bad selection is refused even when a usable sentence comes with it.
  const char* refused[] = {R"({"cursorOffset":1.5})", R"({"sentence":1})", R"({"selection":[]})", R"({"selection":{}})",
                           R"({"selection":{"text":"a","start":1.5,"length":1},"sentence":"s"})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_hover_choose, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
