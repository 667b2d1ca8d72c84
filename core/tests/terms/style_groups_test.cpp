/*
 * Text is cut at sentence ends into groups that fit an output budget, and the restyled groups are
 * put back together. No character is lost in cutting: white space after a sentence stays with it,
 * so the groups joined in order give the text again. Joining relies on this and takes the outer
 * white space from the original part, not from the styled one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(StyleGroups, SentencePiecesWithinTheBudget) {
  struct Case {
    const char* text;
    unsigned budget;
    Value groups;
  };
  // Token estimates: half the ASCII characters, rounded up, plus one per other character.
  const std::string t300(600, 'a'), t100(200, 'b'), t600(1200, 'c');
  // A budget of 1 is too small for two sentences to share a group, so these rows show the bare
  // cuts. A full stop cuts only before white space, which keeps "3.14" whole, while "?" and "…"
  // cut at once. Abbreviations are not recognised, so "e.g. " stands alone.
  const Case cases[] = {
      {"", 1, Value::array()},
      {"  \n ", 1, {"  \n "}},
      {"Hi! How are you? Fine.", 1, {"Hi! ", "How are you? ", "Fine."}},
      {"Wait... what", 1, {"Wait... ", "what"}},
      {"Wait…what", 1, {"Wait…", "what"}},
      {"Pi is 3.14 now", 1, {"Pi is 3.14 now"}},
      {"Line one\n\n Line two", 1, {"Line one\n\n ", "Line two"}},
      {"Really?! Yes", 1, {"Really?", "! ", "Yes"}},
      {"e.g. this.", 1, {"e.g. ", "this."}},
      {"One. Two. Three.", 800, {"One. Two. Three."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_style_groups, {{"text", c.text}, {"maxOutputTokens", c.budget}}), (Value{{"groups", c.groups}}))
        << c.text;
  }
  // Budget 800 gives 480 tokens per group: 300 + 100 fit, a further 100 does not, 600 stands alone.
  const std::string p1 = t300.substr(2) + ". ", p2 = t100.substr(2) + ". ", p3 = t100.substr(2) + ". ", p4 = t600;
  EXPECT_EQ(call_json(pelko_style_groups, {{"text", p1 + p2 + p3 + p4}, {"maxOutputTokens", 800}}),
            (Value{{"groups", {p1 + p2, p3, p4}}}));
  const char* refused[] = {R"({"text":"a","maxOutputTokens":0})", R"({"text":"a","maxOutputTokens":-1})",
                           R"({"text":"a","maxOutputTokens":2.5})", R"({"text":"a","maxOutputTokens":1.0})",
                           R"({"maxOutputTokens":1})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_style_groups, request), std::nullopt) << request;
}

TEST(StyleGroups, JoinKeepsTheSurroundingWhiteSpace) {
  struct Case {
    Value parts;
    Value styled;
    const char* text;
  };
  // A null styled text keeps the original part, while an empty one removes the words and leaves
  // the white space: " a " becomes two spaces. A part of white space alone ignores its styled
  // text.
  const Case cases[] = {
      {{" Hello world. ", "\nBye."}, {"Hi there.", nullptr}, " Hi there. \nBye."},
      {{"  "}, {"styled"}, "  "},
      {{" a "}, {""}, "  "},
      {{"\ta\n"}, {"  b  "}, "\tb\n"},
      {Value::array(), Value::array(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_style_groups_join, {{"parts", c.parts}, {"styled", c.styled}}), (Value{{"text", c.text}}))
        << c.text;
  }
  const char* refused[] = {R"({"parts":["a","b"],"styled":["a"]})", R"({"parts":["a"],"styled":[1]})",
                           R"({"parts":[1],"styled":[null]})", R"({"parts":[]})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_style_groups_join, request), std::nullopt) << request;
}

}  // namespace
}  // namespace pelko::testing
