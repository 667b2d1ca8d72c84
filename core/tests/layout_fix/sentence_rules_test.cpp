#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "entry_call.h"
#include "json/value.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/sentence/word_cut.h"
#include "layout_fix_keyboards.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

TEST(LayoutFixWordCut, PartsMustBeFrequentAndNotJoinedParticles) {
  struct Case {
    const CutScoring* settings;
    std::uint8_t language;
    std::u32string_view left, right;
    bool scores;
  };
  const Case cases[] = {
      {&shift_cut_scoring, en, U"of", U"the", true},
      {&shift_cut_scoring, en, U"oft", U"he", false},  // "oft" is not in the list
      {&split_cut_scoring, en, U"is", U"there", true},
      {&split_cut_scoring, en, U"hello", U"world", true},
      {&split_cut_scoring, en, U"hell", U"ow", false},      // "ow" is too rare for a two-letter part
      {&shift_cut_scoring, en, U"thequic", U"k", false},    // a one-letter right part is refused
      {&shift_cut_scoring, ru, U"в", U"дом", true},         // a one-letter left part is not
      {&split_cut_scoring, ru, U"в", U"дом", false},        // a glued word needs a part of four letters
      {&shift_cut_scoring, ru, U"во", U"вторых", false},
      {&shift_cut_scoring, ru, U"кто", U"то", false},
      {&shift_cut_scoring, ru, U"пол", U"часа", false},
      {&shift_cut_scoring, de, U"der", U"hund", false},
  };
  for (const auto& [settings, language, left, right, scores] : cases) {
    EXPECT_EQ(score_cut(*settings, language, left, right).has_value(), scores)
        << text::to_utf8(left) << "|" << text::to_utf8(right);
  }
  // "the" 26121 and "quick" 76 in the English list.
  EXPECT_DOUBLE_EQ(*score_cut(shift_cut_scoring, en, U"the", U"quick"), std::log(26121.0) + std::log(76.0));
  EXPECT_EQ(part_count_passes(split_cut_scoring, en, U"xyzzy"), (std::pair<bool, std::uint32_t>{false, 0}));

  EXPECT_EQ(lookup_text_yo(U"четвёртых"), "четвертых");
  EXPECT_EQ(language_group(uk), (std::vector<std::uint8_t>{uk, ru}));
  EXPECT_TRUE(language_group(de).empty());
  EXPECT_TRUE(known_in_languages(language_group(en), U"something"));
  EXPECT_TRUE(known_in_languages(language_group(ru), U"дуже"));  // Ukrainian, asked after Russian
  EXPECT_FALSE(known_in_languages(language_group(en), U"helloworld"));
}

// The two calls of the host on the English keyboard: the checks, then every check answered "no"
// except the words in `known_words`.
Value converse(const std::string& text, std::initializer_list<const char*> known_words = {}, Value extra = Value::object()) {
  Value request = {{"text", text},
                   {"atStart", true},
                   {"active", "us"},
                   {"layouts", keyboard_layouts()},
                   {"pairs", {"en-ru"}},
                   {"keyPositions", keyboard_positions()}};
  for (const auto& [key, value] : extra.items()) request[key] = value;
  const Value first = call_json(pelko_layout_fix_sentence, request);
  if (first["action"] != "check") return first;
  Value known = Value::array();
  for (const auto& check : first["check"]) {
    const std::string word = check["word"];
    const bool yes = std::find(known_words.begin(), known_words.end(), word) != known_words.end();
    known.push_back({{"language", check["language"]}, {"word", word}, {"known", yes}});
  }
  request["known"] = known;
  return call_json(pelko_layout_fix_sentence, request);
}

Value checks_of(const std::string& text) {
  return call_json(pelko_layout_fix_sentence, {{"text", text},
                                               {"atStart", true},
                                               {"active", "us"},
                                               {"layouts", keyboard_layouts()},
                                               {"pairs", {"en-ru"}}})["check"];
}

bool asks(const Value& checks, const char* word) {
  return std::count(checks.begin(), checks.end(), Value{{"language", "en"}, {"word", word}}) == 1;
}

struct RecutCase {
  const char* text;
  const char* replaced;  // nullptr: nothing changes
};

// The whole text is replaced by `replaced`, or kept.
void expect_replaced(const std::string& text, const char* replaced) {
  const Value answer = converse(text);
  if (replaced == nullptr) {
    EXPECT_EQ(answer, (Value{{"action", "keep"}})) << text;
    return;
  }
  EXPECT_EQ(answer, (Value{{"action", "replace"}, {"start", 0}, {"length", text.size()}, {"original", text},
                           {"text", replaced}, {"switchTo", nullptr}, {"wordsChanged", 1}}))
      << text;
}

TEST(LayoutFixSplitRule, GluedLastWordGetsItsSpaceOnceTheHostDoesNotKnowIt) {
  const RecutCase cases[] = {
      {"helloworld ", "hello world "},
      {"helloworld, ", "hello world, "},
      {"Helloworld ", "Hello world "},
      {"helloworld. ", nullptr},  // a full stop is no mark the rule keeps
      {"helloWorld ", nullptr},
      {"so Helloworld ", nullptr},  // a capital only at the sentence start
      {"helloworld", nullptr},      // the word is not finished
      {"something ", nullptr},      // a listed word is never split
  };
  for (const auto& [text, replaced] : cases) expect_replaced(text, replaced);
  // The host knows the glued word, or the split is switched off.
  EXPECT_EQ(converse("helloworld ", {"helloworld"}), (Value{{"action", "keep"}}));
  EXPECT_EQ(converse("helloworld ", {}, {{"fixTypos", false}}), (Value{{"action", "keep"}}));

  EXPECT_TRUE(asks(checks_of("helloworld "), "helloworld"));
  EXPECT_TRUE(asks(checks_of("Helloworld "), "Helloworld"));
}

TEST(LayoutFixShiftRule, SpaceTypedTwoLettersEarlyIsMovedBack) {
  const RecutCase cases[] = {
      {"thequ ick ", "the quick "},
      {"thequ ick, ", "the quick, "},
      {"Thequ ick ", "The quick "},
      {"thequ ick. ", nullptr},
      {"so Thequ ick ", nullptr},
      {"theQu ick ", nullptr},
      {"thequ ick", nullptr},
      {"thequ  ick ", nullptr},
  };
  for (const auto& [text, replaced] : cases) expect_replaced(text, replaced);
  // Known as typed, or the two words are one word with a stray space.
  EXPECT_EQ(converse("thequ ick ", {"thequ", "ick"}), (Value{{"action", "keep"}}));
  EXPECT_EQ(converse("anot her ")["action"], "keep");  // "an other" would score
  // Each unknown word is asked about once per form.
  const Value checks = checks_of("Thequ ick ");
  EXPECT_TRUE(asks(checks, "thequ"));
  EXPECT_TRUE(asks(checks, "Thequ"));
  EXPECT_TRUE(asks(checks, "ick"));
}

}  // namespace
}  // namespace pelko::testing
