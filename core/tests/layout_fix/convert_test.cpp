/*
 * Tests pelko_layout_fix_convert, which rewrites text as if its keys had been pressed in another
 * layout. Three tiny layouts serve as data, and the convert helper adds them and the language
 * pairs to a request that lacks them. The entry either takes both layouts from the request or
 * picks the source by the characters of the text and reports its choice in "from" and "to".
 * Refusals are tested through call, whose result can be empty.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// d/в, D/В, e/у, f/а, s/ы/і; the space and digits type themselves everywhere.
Value layout(const char* id, const char* language, const char* d, const char* capital_d, const char* e, const char* f,
             const char* s) {
  return {{"id", id},
          {"language", language},
          {"table", {{"32", d}, {"32s", capital_d}, {"18", e}, {"33", f}, {"31", s}, {"57", " "}, {"3", "2"}}}};
}

const Value english = layout("us", "en", "d", "D", "e", "f", "s");
// Russian and Ukrainian differ only in key 31, ы against і, so a text such as "ва" fits both, and
// other rules must decide.
const Value russian = layout("ru", "ru", "в", "В", "у", "а", "ы");
const Value ukrainian = layout("uk", "uk", "в", "В", "у", "а", "і");
const Value layouts = {english, russian, ukrainian};
const Value both_pairs = {"en-ru", "en-uk"};

Value convert(Value request) {
  // Only absent keys are filled in, so a case can bring its own pairs.
  if (!request.contains("layouts")) request["layouts"] = layouts;
  if (!request.contains("pairs")) request["pairs"] = both_pairs;
  return call_json(pelko_layout_fix_convert, request);
}

TEST(LayoutFixConvert, LastWordIsFoundBeforeTheCaret) {
  // "def" starts at 4, after "abc" and a space. The two spaces behind it belong to the replaced
  // stretch and come back in the new text.
  const Value answer = convert({{"text", "abc def  "}, {"current", "us"}, {"lastWord", true}});
  EXPECT_EQ(answer, (Value{{"text", "вуа  "}, {"from", "us"}, {"to", "ru"}, {"startUTF16", 4}, {"original", "def  "}}));

  // The emoji takes two UTF-16 units and the space one, so the word starts at 3, although only two
  // characters precede it.
  const Value wide = convert({{"text", "\U0001F600 def "}, {"lastWord", true}});
  EXPECT_EQ(wide["startUTF16"], 3);

  struct Case {
    Value right_text;
    bool at_start;
    bool converted;
  };
  // The word fills the whole text, so it might go on at either side. It is converted only when
  // atStart rules out more letters on the left and rightText is given and does not begin with a
  // letter.
  for (const Case& c : {Case{Value(), true, false}, {"", true, true}, {"x", true, false}, {" x", true, true},
                       {"", false, false}}) {
    Value request = {{"text", "def"}, {"lastWord", true}, {"atStart", c.at_start}};
    // A null in the table means that the key is left out, not that null is sent.
    if (!c.right_text.is_null()) request["rightText"] = c.right_text;
    const Value answer = convert(request);
    EXPECT_EQ(answer["text"], c.converted ? "вуа" : "def") << json::write(request);
    EXPECT_EQ(answer["from"].is_null(), !c.converted);
  }
  // The last word is a number that reads the same in these layouts, so the text comes back whole,
  // without a start or an original.
  EXPECT_EQ(convert({{"text", "in 2026 "}, {"lastWord", true}}),
            (Value{{"text", "in 2026 "}, {"from", nullptr}, {"to", nullptr}}));
}

TEST(LayoutFixConvert, ExplicitLayoutsConvertTheWholeText) {
  EXPECT_EQ(convert({{"text", "Dfe 2"}, {"from", "us"}, {"to", "uk"}}), (Value{{"text", "Вау 2"}}));
  // With explicit layouts the answer is the converted word alone: the spaces after it are dropped,
  // unlike in the search before the caret.
  EXPECT_EQ(convert({{"text", "x def  "}, {"from", "us"}, {"to", "ru"}, {"lastWord", true}}), (Value{{"text", "вуа"}}));
  // "from" needs "to" beside it, and a layout id that is not in the list is refused as well.
  EXPECT_FALSE(call(pelko_layout_fix_convert, json::write(Value{{"text", "d"}, {"from", "us"}, {"layouts", layouts}})));
  EXPECT_FALSE(call(pelko_layout_fix_convert,
                    json::write(Value{{"text", "d"}, {"from", "us"}, {"to", "de"}, {"layouts", layouts}})));
}

TEST(LayoutFixConvert, SourceIsChosenByTheTextsScript) {
  struct Case {
    Value request;
    Value from;
  };
  // The layout that can type most of the text wins, even over the current one: "fs" is English
  // although Russian is current. The current layout only breaks ties, as for "22", which all three
  // can type. In "fв" one letter speaks for each script, so without a current layout nothing is
  // chosen.
  const Case cases[] = {
      {{{"text", "fs"}, {"current", "ru"}, {"asciiCapableLayoutId", "ru"}}, "us"},
      {{{"text", "ва"}}, "ru"},
      {{{"text", "ві"}, {"current", "ru"}}, "uk"},   // only Ukrainian types і
      {{{"text", "ва"}, {"current", "uk"}}, "uk"},   // equal coverage keeps the current layout
      {{{"text", "ва"}, {"pairs", {"en-uk"}}}, "uk"},  // Russian has no English partner
      {{{"text", "fв"}}, nullptr},                   // a tie without a current layout
      {{{"text", "22"}, {"current", "us"}}, "us"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(convert(c.request)["from"], c.from) << json::write(c.request);
  }
  // No layout has the smiley, so it stays as it is while the letters around it change.
  EXPECT_EQ(convert({{"text", "вы ☺"}, {"current", "ru"}})["text"], "ds ☺");
}

TEST(LayoutFixConvert, RequestsAsArraysAndRefusals) {
  // In the array form the position stands for the key, so nulls hold the places of values left
  // out.
  const Value array = {"fs", nullptr, nullptr, layouts, "us", both_pairs};
  EXPECT_EQ(call_json(pelko_layout_fix_convert, array)["text"], "аы");
  // Too short an array, a missing text, layouts that are no list, a null lastWord and a bare
  // number are refused.
  for (const char* request : {"[\"fs\", null, null]", "{\"layouts\": []}", "{\"text\": \"x\", \"layouts\": {}}",
                              "{\"text\": \"x\", \"layouts\": [], \"lastWord\": null}", "7"}) {
    EXPECT_FALSE(call(pelko_layout_fix_convert, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
