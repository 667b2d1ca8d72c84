/*
 * Checks how well a text fits a language, first as a ratio with a verdict for one text, then as a
 * list of positions for a batch. Script decides first, and words or letters typical of Russian or
 * Ukrainian separate those two. Both helpers compare written JSON, so number format and member
 * order are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

std::string ratio(const char* text, const char* language) {
  return *call(pelko_summary_language_ratio, json::write(Value{{"text", text}, {"language", language}}));
}

TEST(SummaryLanguageRatio, ScriptShareAndWordEvidence) {
  struct Case {
    const char* name;
    const char* text;
    const char* language;
    const char* expected;
  };
  // A text without letters matches with ratio 1.0. In `café` three of four letters count, hence
  // 0.75, which still matches. The repeated `що` counts once against `ыы` and `эээ`, giving 1/3,
  // but against `ыы` alone it gives 1.0. Codes are exact: `RU` is checked as a Latin-script
  // language.
  const Case cases[] = {
      {"no letters", "12, 34!", "uk", R"({"matches":true,"ratio":1.0})"},
      {"empty", "", "en", R"({"matches":true,"ratio":1.0})"},
      {"accented letters are not Latin", "café", "en", R"({"matches":true,"ratio":0.75})"},
      {"a Russian marker without Ukrainian evidence", "Вот что нам надо", "uk", R"({"matches":false,"ratio":0.0})"},
      {"one decisive word alone is thin evidence", "Їхні плани гарно", "uk", R"({"matches":true,"ratio":1.0})"},
      {"a repeated marker counts once", "що що що ыы эээ", "uk", R"({"matches":false,"ratio":0.3333333333333333})"},
      {"a marker outweighs one letter-word", "що ыы", "uk", R"({"matches":true,"ratio":1.0})"},
      {"codes in another case count Latin", "Привет", "RU", R"({"matches":false,"ratio":0.0})"},
      {"Greek letters are no Cyrillic", "αβγ", "uk", R"({"matches":false,"ratio":0.0})"},
      {"Ukrainian markers in a Russian check", "Ми вже вирішили", "ru", R"({"matches":false,"ratio":0.0})"},
  };
  for (const auto& c : cases) EXPECT_EQ(ratio(c.text, c.language), c.expected) << c.name;
  EXPECT_FALSE(call(pelko_summary_language_ratio, R"({"text":"x"})"));
  EXPECT_FALSE(call(pelko_summary_language_ratio, R"({"text":1,"language":"en"})"));
}

std::string wrong(const char* language, std::initializer_list<const char*> texts) {
  return json::write(call_json(pelko_summary_language_check, {{"language", language}, {"texts", Value(std::vector<std::string>(texts.begin(), texts.end()))}})["wrong"]);
}

TEST(SummaryLanguageCheck, PositionsOfWrongTexts) {
  const char* russian = "Команда обсудила сроки релиза";
  const char* ukrainian = "Команда обговорила терміни релізу";
  const char* english = "The team discussed the release dates";
  const char* german = "Das Team besprach die Termine";
  // German passes an English check because only the script differs visibly, and an empty text is
  // not reported.
  EXPECT_EQ(wrong("en", {"", german, russian}), "[2]");
  EXPECT_EQ(wrong("ru", {english, russian, ukrainian}), "[0,2]");
  EXPECT_EQ(wrong("uk", {ukrainian, "Мы решили, что релиз будет"}), "[1]");
  // Fifteen letters of any script are never judged.
  EXPECT_EQ(wrong("en", {"Привет мир всем да"}), "[]");
  // One letter more makes sixteen, enough for the text to be judged.
  EXPECT_EQ(wrong("en", {"Привет мир всем дай"}), "[0]");
  EXPECT_FALSE(call(pelko_summary_language_check, R"({"language":"en","texts":["a",1]})"));
  EXPECT_FALSE(call(pelko_summary_language_check, R"({"texts":[]})"));
}

}  // namespace
}  // namespace pelko::testing
