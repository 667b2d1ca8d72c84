/*
 * Pins the style entry points to exact answers: the rewriting templates, the language route, the
 * fixed prompt instruction and the choice between styled and plain text. Requests go in as JSON
 * text through call or as a Value through call_json, and a refusal shows up as std::nullopt. The
 * tests share no state and do not depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

std::string instruction(const char* language, const char* tone, const std::string& flavor) {
  return call_json(pelko_style_instruction, {{"language", language}, {"tone", tone}, {"flavor", flavor}})["text"];
}

TEST(StyleInstruction, SixTemplatesWithTheFlavourInPlace) {
  struct Case {
    const char* language;
    const char* tone;
    std::size_t bytes;  // without the placeholder
    std::size_t lines;
  };
  const Case cases[] = {{"en", "professional", 1542, 9}, {"en", "friendly", 1456, 9}, {"en", "prompt", 2279, 26},
                        {"ru", "professional", 8999, 69}, {"ru", "friendly", 2765, 9}, {"ru", "prompt", 2652, 9}};
  for (const auto& c : cases) {
    const std::string text = instruction(c.language, c.tone, "");
    // "{flavor}" is 8 bytes long, so an empty flavour must give the table's figure less 8: 1456 -
    // 8 = 1448 for English friendly. Sizes are UTF-8 bytes, in which a Cyrillic letter takes two.
    EXPECT_EQ(text.size(), c.bytes - 8) << c.language << c.tone;
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1, c.lines) << c.language << c.tone;
    EXPECT_NE(text.back(), '\n');
  }
  EXPECT_NE(instruction("en", "prompt", "").find("\nAdditional guidance on tone: \n"), std::string::npos);
  // The flavour itself contains "{flavor}" and must come out as given, so inserted text is not
  // scanned again for placeholders.
  EXPECT_NE(instruction("ru", "friendly", "Kind {flavor}").find("Дополнительное указание по тону: Kind {flavor}"),
            std::string::npos);
  EXPECT_TRUE(instruction("en", "professional", "").starts_with("Rewrite the given English text in a formal, professional tone."));
  // Language and tone match by exact case, and the flavour key is required even though its text
  // may be empty.
  const char* refused[] = {R"({"language":"EN","tone":"prompt","flavor":""})", R"({"language":"de","tone":"prompt","flavor":""})",
                           R"({"language":"","tone":"prompt","flavor":""})",
                           R"({"language":"en","tone":"Professional","flavor":""})", R"({"language":"en","tone":"prompt"})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_style_instruction, request), std::nullopt) << request;
}

TEST(StyleInstruction, RoutePromptAndChoice) {
  EXPECT_EQ(call(pelko_style_route, R"({"language":"ru"})"), R"({"instructionLanguage":"ru","route":"direct"})");
  // The direct answer for "ru" has no pivot key; these languages gain one, and "xx" is not
  // refused.
  for (const char* language : {"uk", "de", "xx"}) {
    EXPECT_EQ(call_json(pelko_style_route, {{"language", language}}),
              (Value{{"instructionLanguage", "en"}, {"pivot", "en"}, {"route", "pivot"}}));
  }
  EXPECT_EQ(call(pelko_style_route, R"({"language":""})"), std::nullopt);
  EXPECT_EQ(call(pelko_prompt_instruction, nullptr),
            R"({"text":"Execute the user's request below and reply with only the final result. No preamble, no explanation, )"
            R"(no surrounding quotes, no commentary about what you did. Answer in the same language the request is written in."})");

  // Styled wins from nine tenths of the expected length: 90 of 100 and 9 of 10 pass, 89 of 100
  // does not. An expected length of 0 gives styled here, not a refusal.
  const std::tuple<unsigned, unsigned, const char*> choices[] = {
      {90, 100, "styled"}, {89, 100, "plain"}, {5, 0, "styled"}, {0, 10, "plain"}, {9, 10, "styled"}};
  for (const auto& [styled, expected, choice] : choices) {
    EXPECT_EQ(call_json(pelko_styled_selection_choice, {{"styledLength", styled}, {"expectedLength", expected}}),
              (Value{{"choice", choice}}));
  }
  EXPECT_EQ(call(pelko_styled_selection_choice, R"({"styledLength":-1,"expectedLength":1})"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
