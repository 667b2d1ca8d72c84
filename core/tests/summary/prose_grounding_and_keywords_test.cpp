/*
 * Checks two scans for names and numbers. Grounding reports those in a prose text that its cited
 * facts lack, along with whether the language fits; keywords collects those that recur across
 * lines. Both treat a capitalised word as a name only if it is seen away from the start of a
 * sentence, and both pass over single digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

std::string grounding(const char* text, std::initializer_list<const char*> facts, const char* language = "en") {
  return json::write(call_json(pelko_summary_prose_grounding,
                               {{"text", text}, {"citedFactTexts", Value(std::vector<std::string>(facts.begin(), facts.end()))}, {"language", language}}));
}

TEST(SummaryProseGrounding, InventedNumbersAndNames) {
  struct Case {
    const char* name;
    std::string answer;
    const char* expected;
  };
  // `Bob` opens a sentence, so it is not reported even though no fact below mentions it.
  const char* text = "We met with Alice. Bob agreed to ship 20 units.";
  // Finds are listed once each, in text order. `12:30` stays one item, `3rd` is passed over and
  // `Then` only opens a sentence. After `stop.` the closing quote keeps the sentence open, so
  // `Alice` is still checked as a name. The language verdict is separate: the last row invents
  // nothing and still fails it.
  const Case cases[] = {
      {"all grounded", grounding(text, {"Alice will ship 20 units."}), R"({"invented":[],"languageMatches":true})"},
      {"a changed number", grounding(text, {"Alice will ship 25 units."}), R"({"invented":["20"],"languageMatches":true})"},
      {"a single digit is not checked", grounding("We need 5 units", {}), R"({"invented":[],"languageMatches":true})"},
      {"no cited facts", grounding("We met Alice on 12:30 and Bob. Then 3rd", {}),
       R"({"invented":["Alice","12:30","Bob"],"languageMatches":true})"},
      {"case matters", grounding("Then Alice agreed", {"alice agreed"}), R"({"invented":["Alice"],"languageMatches":true})"},
      {"punctuation around a word", grounding("Ask (Alice), then Alice again", {}),
       R"({"invented":["Alice"],"languageMatches":true})"},
      {"a quoted sentence end does not end the sentence", grounding("He said \"stop.\" Alice", {}),
       R"({"invented":["Alice"],"languageMatches":true})"},
      {"empty text", grounding("", {}, "uk"), R"({"invented":[],"languageMatches":true})"},
      {"English prose for a Ukrainian summary", grounding("We shipped it", {"We shipped it"}, "uk"),
       R"({"invented":[],"languageMatches":false})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
  EXPECT_FALSE(call(pelko_summary_prose_grounding, R"({"text":"a","citedFactTexts":[1],"language":"en"})"));
  EXPECT_FALSE(call(pelko_summary_prose_grounding, R"({"text":"a","citedFactTexts":[]})"));
}

// Leaves the minimum out when none is given, so the default is tested; an explicit null would be
// refused.
std::string keywords(std::initializer_list<const char*> lines, Value minimum = nullptr) {
  Value request = {{"lines", Value(std::vector<std::string>(lines.begin(), lines.end()))}};
  if (!minimum.is_null()) request["minimumOccurrences"] = minimum;
  return json::write(call_json(pelko_summary_keywords, request)["keywords"]);
}

TEST(SummaryKeywords, RecurringNamesAndNumbers) {
  EXPECT_EQ(keywords({}), "[]");
  EXPECT_EQ(keywords({"we asked Alice today"}), "[]");
  // Three uses, but each one opens a sentence or a line, so nothing marks the word as a name.
  EXPECT_EQ(keywords({"Alice spoke first. Alice again", "Alice was late"}), "[]");
  EXPECT_EQ(keywords({"in 2024 we saw 7 cats", "by 2024 the 7 cats"}), R"(["2024"])");
  // One use inside a line marks the name, and the use at the start then counts too, reaching the
  // default minimum of two.
  EXPECT_EQ(keywords({"Alice opened", "then Alice closed"}), R"(["Alice"])");
  // The order is that of first appearance, not of frequency: `Alice` occurs once and precedes the
  // number seen three times.
  EXPECT_EQ(keywords({"we asked Alice", "we asked 2024 2024 2024"}, 1), R"(["Alice","2024"])");
  // A minimum of 0 is accepted, whereas -1 is refused.
  EXPECT_EQ(keywords({"we asked Alice"}, 0), R"(["Alice"])");
  std::string many;
  // Writes the 41 numbers from 10 to 50. The list stops at 40 entries, so 49 is the last and 50 is
  // cut.
  for (int k = 10; k < 51; ++k) many += std::to_string(k) + " ";
  const Value answer = call_json(pelko_summary_keywords, {{"lines", {many}}, {"minimumOccurrences", 1}});
  ASSERT_EQ(answer["keywords"].size(), 40u);
  EXPECT_EQ(answer["keywords"].back(), "49");
  EXPECT_FALSE(call(pelko_summary_keywords, R"({"lines":["a",1]})"));
  EXPECT_FALSE(call(pelko_summary_keywords, R"({"lines":[],"minimumOccurrences":-1})"));
  EXPECT_FALSE(call(pelko_summary_keywords, R"({"lines":[],"minimumOccurrences":null})"));
}

}  // namespace
}  // namespace pelko::testing
