/*
 * Checks how runs of styled text become Markdown, how the body font size is chosen and how
 * finished lines are joined. The body size is the reference for headings, so the Markdown rows
 * depend on the same weighing of text that the body size test examines directly. Tables of runs
 * are built by the helpers and sent as JSON; malformed runs must be refused alike by both entry
 * points that read them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// The flags default to false so that a table row spells out just the ones it needs, in the order
// bold, italic, monospaced.
struct Run {
  const char* text;
  double size;
  bool bold = false;
  bool italic = false;
  bool mono = false;
};

Value runs(std::initializer_list<Run> list) {
  Value array = Value::array();
  for (const auto& run : list) {
    array.push_back({{"text", run.text}, {"fontSize", run.size}, {"isBold", run.bold}, {"isItalic", run.italic},
                     {"isMonospaced", run.mono}});
  }
  return array;
}

TEST(StyledText, MarkdownByteForByte) {
  struct Case {
    const char* name;
    Value runs;
    const char* markdown;
  };
  // The longer text sets the body size. With a body of 10, a line of 12 is exactly 1.2 times as
  // large and becomes a heading, while 11.9 stays a paragraph. Sizes up to half a point apart stay
  // on one line, so 12 and 12.5 give "ab" but 12 and 12.6 split. A list marker counts only as a
  // run of its own with text behind it, and a heading drops bold but keeps italic.
  const Case cases[] = {
      {"heading by size", runs({{"Title", 18}, {"\nBody text here", 12}}), "## Title\n\nBody text here"},
      {"exactly 1.2 times", runs({{"Head", 12}, {"\nbody body body", 10}}), "## Head\n\nbody body body"},
      {"1.19 times", runs({{"Head", 11.9}, {"\nbody body body", 10}}), "Head\n\nbody body body"},
      {"half a point apart", runs({{"a", 12}, {"b", 12.5}}), "ab"},
      {"more than half a point", runs({{"aaaa", 12}, {"b", 12.6}}), "aaaa\n\nb"},
      {"bullets", runs({{"\u2022\t", 12}, {"Apples\n", 12}, {"\u2022\t", 12}, {"Pears", 12}}), "- Apples\n- Pears"},
      {"numbered", runs({{"2)", 12}, {"Second", 12}}), "2. Second"},
      {"number before a tab", runs({{"12\t", 12}, {"Twelfth", 12}}), "12. Twelfth"},
      {"too long a number", runs({{"1234.", 12}, {"Text", 12}}), "1234.Text"},
      {"one piece is no item", runs({{"\u2022 Apples", 12}}), "\u2022 Apples"},
      {"bold in a heading", runs({{"Big ", 20, true}, {"\nsmall small small", 10}}), "## Big\n\nsmall small small"},
      {"bold runs", runs({{"a", 12, true}, {"b", 12, true}}), "**a****b**"},
      {"bold italic", runs({{"x", 12, true, true}}), "***x***"},
      {"italic in a heading", runs({{"Big", 20, true, true}, {"\nsmall small small", 10}}), "## *Big*\n\nsmall small small"},
      {"monospaced wins", runs({{"code", 12, true, true, true}}), "`code`"},
      {"spaces around a bold run", runs({{"a", 12}, {" bold ", 12, true}, {"b", 12}}), "a **bold** b"},
      {"marker with nothing behind", runs({{"1.", 12}, {" ", 12}}), ""},
      {"no escaping", runs({{"*a* `b`", 12}}), "*a* `b`"},
      {"empty runs", runs({{"", 12}}), ""},
      {"list then paragraph", runs({{"-", 12}, {"\n", 12}}), "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_styled_text_markdown, {{"runs", c.runs}}), (Value{{"text", c.markdown}})) << c.name;
  }
  // A style flag of the wrong type counts as not set, unlike a wrong fontSize, which refuses the
  // request.
  EXPECT_EQ(call_json(pelko_styled_text_markdown, {{"runs", {{{"text", "x"}, {"fontSize", 12}, {"isBold", "yes"}}}}}),
            (Value{{"text", "x"}}));
  const char* refused[] = {R"({"runs":[{"text":"x"}]})", R"({"runs":[{"text":"x","fontSize":"12"}]})", R"({"runs":[{}]})",
                           R"({"runs":[1]})", R"({"runs":{}})", R"({})"};
  for (const char* request : refused) {
    EXPECT_EQ(call(pelko_styled_text_markdown, request), std::nullopt) << request;
    EXPECT_EQ(call(pelko_styled_text_body_size, request), std::nullopt) << request;
  }
}

TEST(StyledText, BodySizeJoinAndConstants) {
  EXPECT_EQ(call(pelko_styled_text_body_size, R"({"runs":[]})"), R"({"fontSize":0.0})");
  // A run without text still supplies its size; 0.0 is the answer for no runs.
  EXPECT_EQ(call(pelko_styled_text_body_size, R"({"runs":[{"text":"","fontSize":12}]})"), R"({"fontSize":12.0})");
  // Three characters at each size is a tie, and the larger size wins.
  EXPECT_EQ(call(pelko_styled_text_body_size, R"({"runs":[{"text":"abc","fontSize":10},{"text":"xyz","fontSize":14}]})"),
            R"({"fontSize":14.0})");
  // The raw string leaves the escapes to the JSON reader. Each e with its combining accent counts
  // as one character, so it is 3 against 2 and size 10 wins; counting code points would give 3
  // against 4 and pick 14.
  EXPECT_EQ(call(pelko_styled_text_body_size, R"({"runs":[{"text":"abc","fontSize":10},{"text":"e\u0301e\u0301","fontSize":14}]})"),
            R"({"fontSize":10.0})");

  struct Case {
    Value lines;
    const char* text;
  };
  // Neighbouring list items are joined by one line break, other pairs by a blank line. "1.5 kg" is
  // no item, because a digit and not a space follows the dot, and " x " keeps its spaces.
  const Case cases[] = {
      {{"- a", "- b", "c"}, "- a\n- b\n\nc"},
      {{"1. a", "2. b"}, "1. a\n2. b"},
      {{"1.5 kg", "2. b"}, "1.5 kg\n\n2. b"},
      {{" x ", "y"}, " x \n\ny"},
      {Value::array(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(call_json(pelko_styled_text_join, {{"lines", c.lines}}), (Value{{"text", c.text}}));
  EXPECT_EQ(call(pelko_styled_text_join, R"({"lines":["a",1]})"), std::nullopt);

  const Value constants = call_json(pelko_styled_text_constants, Value());
  EXPECT_EQ(constants["headingRatio"], 1.2);
  EXPECT_EQ(constants["foreignSignatures"].size(), 1u);
}

}  // namespace
}  // namespace pelko::testing
