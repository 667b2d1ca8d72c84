/*
 * Style notes in a small Markdown dialect are parsed into lines of segments with roles, and
 * rendered back to text. Parsing removes escapes and rendering puts them in again, so text already
 * in the form rendering writes survives the round trip. Unescaping is also tested on its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

Value segment(const char* role, const char* text) { return {{"role", role}, {"text", text}}; }

TEST(StyleFlavor, ParseLines) {
  struct Case {
    const char* text;
    Value lines;
  };
  // A heading needs its marks at the very start of the line and a space after them; its text is
  // unescaped, but "**" inside it stays literal. An unclosed "**" is plain text. "****" yields no
  // segment, while a lone backslash yields a body segment with empty text.
  const Case cases[] = {
      {"## Tone\n- be **brief**\nplain",
       {{segment("header", "Tone")}, {segment("body", "- "), segment("body", "be "), segment("bold", "brief")}, {segment("body", "plain")}}},
      {"a\n", {{segment("body", "a")}, Value::array()}},
      {"", {Value::array()}},
      {"#Title", {{segment("body", "#Title")}}},
      {" ## Title", {{segment("body", " ## Title")}}},
      {"##", {{segment("body", "##")}}},
      {"## ", {{segment("header", "")}}},
      {"### s\\*", {{segment("subheader", "s*")}}},
      {"## a **b**", {{segment("header", "a **b**")}}},
      {"x **open", {{segment("body", "x "), segment("body", "**open")}}},
      {"\\*\\*not bold\\*\\*", {{segment("body", "**not bold**")}}},
      {"****", {Value::array()}},
      {"\\", {{segment("body", "")}}},
      {"a\r", {{segment("body", "a\r")}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_style_flavor_parse, {{"text", c.text}}), (Value{{"lines", c.lines}})) << c.text;
  }
}

TEST(StyleFlavor, RenderLines) {
  struct Case {
    Value line;
    const char* text;
  };
  // Heading marks are written only when the heading is the line's sole segment, so a header "A"
  // followed by a body "B" gives "AB". A hyphen that opens a body line stays bare as a list mark;
  // in a header or bold segment it is escaped. A missing or unknown role is treated as body.
  const Case cases[] = {
      {{segment("header", "#1 - top")}, "## \\#1 \\- top"},
      {{segment("subheader", "s")}, "### s"},
      {{segment("body", "- item")}, "- item"},
      {{segment("body", "- "), segment("bold", "x")}, "- **x**"},
      {{segment("body", "- ")}, "- "},
      {{segment("bold", "- item")}, "**\\- item**"},
      {{segment("header", "A"), segment("body", "B")}, "AB"},
      {{segment("bold", "a"), segment("bold", "b")}, "**a****b**"},
      {{Value{{"text", "*"}}, segment("italic", "i")}, "\\*i"},
      {Value::array(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_style_flavor_render, {{"lines", {c.line}}}), (Value{{"text", c.text}})) << c.text;
  }
  // Rendering and parsing agree.
  const char* text = "## Tone\n- be **brief**\n**a****b**\n\nplain \\- text";
  // The hyphen in the last line is escaped beforehand because rendering escapes it there; a bare
  // one would not compare equal.
  EXPECT_EQ(call_json(pelko_style_flavor_render, call_json(pelko_style_flavor_parse, {{"text", text}})), (Value{{"text", text}}));
  const char* refused[] = {R"({"lines":{}})", R"({"lines":["a"]})", R"({"lines":[[{}]]})", R"({"lines":[[{"role":"body"}]]})",
                           R"({"lines":[[1]]})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_style_flavor_render, request), std::nullopt) << request;
}

TEST(StyleFlavor, Unescape) {
  // The literal holds a, two backslashes, b and one backslash. The pair becomes one, and the last,
  // with nothing after it, is dropped.
  EXPECT_EQ(call_json(pelko_style_flavor_unescape, {{"text", "a\\\\b\\"}}), (Value{{"text", "a\\b"}}));
  EXPECT_EQ(call_json(pelko_style_flavor_unescape, {{"text", "\\#1 \\x"}}), (Value{{"text", "#1 x"}}));
  EXPECT_EQ(call(pelko_style_flavor_unescape, R"({"text":null})"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
