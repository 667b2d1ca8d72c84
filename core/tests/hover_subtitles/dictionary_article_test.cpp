/*
 * Feeds plain dictionary article text to one entry and checks both parts of its answer: the
 * structured record and the headword. Articles are split at bars, then into numbered senses and
 * closing sections. Answers are compared as JSON values, so key order does not matter here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// Builds the expected record; a nullptr argument becomes JSON null, which is how a part not found
// in the article is reported.
Value entry(const char* word, Value pronunciation, Value part_of_speech, Value senses, Value extra = Value::array()) {
  return {{"extra", extra}, {"partOfSpeech", part_of_speech}, {"pronunciation", pronunciation}, {"senses", senses}, {"word", word}};
}

TEST(DictionaryArticle, Layout) {
  struct Case {
    std::string article;
    Value entry;
  };
  const Value none = Value::array();
  // A second part of 60 characters with a pronunciation mark.
  std::string long_part(60, 'a');
  // This makes 61 characters. In "run | rʌn | verb" such a mark makes the second part a
  // pronunciation, but at this length the part joins the senses instead.
  long_part.append("ə");
  std::string long_article = "w | ";
  long_article.append(long_part).append(" | b");
  std::string long_sense = long_part;
  long_sense.append(" b");
  // A number opens a sense only if it is the next one due: in "1 a 12 b 2 c" the 12 stays in the
  // text and the 2 splits, and in "1 first 3 third" the 3 stays. Section words count in capitals
  // only, and USAGE after ORIGIN does not open a section of its own.
  const Case cases[] = {
      {"", entry("", nullptr, nullptr, none)},
      {"run", entry("run", nullptr, nullptr, none)},
      {"run fast and far", entry("run", nullptr, nullptr, {"fast and far"})},
      {"run | rʌn | verb 1 move quickly • at a run 2 flow", entry("run", "rʌn", "verb", {"move quickly\n• at a run", "flow"})},
      {"run | quick | noun", entry("run", nullptr, nullptr, {"quick noun"})},
      {long_article, entry("w", nullptr, nullptr, {long_sense})},
      {"w | 1 a 12 b 2 c", entry("w", nullptr, nullptr, {"a 12 b", "c"})},
      {"w | verb 1 first 3 third", entry("w", nullptr, "verb", {"first 3 third"})},
      {"w | noun 1 • x • 2 y", entry("w", nullptr, "noun", {"• x\n• ", "y"})},
      {"w | adj. dull ORIGIN Old word. PHRASES a phrase",
       entry("w", nullptr, nullptr, {"adj. dull"}, {"ORIGIN Old word.", "PHRASES a phrase"})},
      {"w | PHRASES p DERIVATIVES d", entry("w", nullptr, nullptr, none, {"PHRASES p", "DERIVATIVES d"})},
      {"w | def ORIGIN o USAGE u PHRASES p", entry("w", nullptr, nullptr, {"def"}, {"ORIGIN o USAGE u", "PHRASES p"})},
      {"w | def origin o", entry("w", nullptr, nullptr, {"def origin o"})},
      {"| |a b| c", entry("a b", nullptr, nullptr, {"c"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_dictionary_article, {{"article", c.article}})["entry"], c.entry) << c.article;
  }
}

TEST(DictionaryArticle, Headword) {
  // Punctuation is stripped from the ends of the first word but kept inside it, so "a.b." gives
  // "a.b". A word made only of punctuation gives null.
  const std::pair<const char*, Value> cases[] = {
      {"", nullptr}, {"run", "run"}, {"…take off, | x", "take"}, {",; | x", nullptr}, {"  a.b. ", "a.b"},
  };
  for (const auto& [article, headword] : cases) {
    EXPECT_EQ(call_json(pelko_dictionary_article, {{"article", article}})["headword"], headword) << article;
  }
  // Uses call directly, because call_json would report the null answer as a test failure.
  EXPECT_EQ(call(pelko_dictionary_article, R"({"article":1})"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
