/*
 * Tests how a word typed in one Cyrillic layout is judged against another by its neighbours. The
 * fixture turns key names into key codes, context_score_candidates makes a record of both readings
 * of a word, and match_history reads the earlier words in both layouts. context_choose_layout and
 * context_favours_active then weigh the two with a table of known words. The last test stands
 * apart: it covers english_shape_keeps_typed, which works on finished readings and uses no
 * fixture.
 */
#include <gtest/gtest.h>

#include "layout_fix/context/context.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/word/english_shape.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

// Ukrainian and Russian share every key used here but one: і against ы.
Value cyrillic_layout(const char* id, const char* language, const char* differing) {
  // A name such as "18s" is key 18 with shift. Key 57 types the space that ends a word, and key 30
  // types a Latin f even here, which gives a test a reading that is not Cyrillic.
  return {{"id", id},
          {"language", language},
          {"table",
           {{"10", differing}, {"11", "с"}, {"12", "в"}, {"13", "т"}, {"14", "о"}, {"16", "к"}, {"17", "а"},
            {"18", "м"}, {"18s", "М"}, {"57", " "}, {"30", "f"}}}};
}

// Only svit uses key 10, so only it reads differently: світ in Ukrainian, свыт in Russian. The
// other three have the same letters in both, and just the table of known words tells their
// language.
const std::vector<std::string> svit = {"11", "12", "10", "13"}, kot = {"16", "14", "13"}, mama = {"18", "17", "18", "17"},
                                 vata = {"12", "17", "13", "17"};

class LayoutFixContext : public ::testing::Test {
 protected:
  // The order counts, since the tests pick layouts by index: 0 is Ukrainian, 1 is Russian and 2 is
  // English.
  std::vector<DecodedLayout> layouts = layouts_from_json(
      Value{cyrillic_layout("uk", "uk", "і"), cyrillic_layout("ru", "ru", "ы"), {{"id", "us"}, {"language", "en"},
                                                                                {"table", {{"10", "s"}}}}},
      {}, LayoutLanguages::layout_rules);
  // This reference and the pointers in candidates point into layouts, so layouts must be declared
  // before them and must not grow or be replaced afterwards.
  const DecodedLayout& ukrainian = layouts[0];
  CandidateLayouts candidates{&layouts[2], &layouts[1]};
  // Ukrainian knows світ, вата; Russian knows свыт, кот, мама.
  KnownFlags known{{{uk, "світ"}, true},  {{ru, "свыт"}, true}, {{uk, "кот"}, false}, {{ru, "кот"}, true},
                   {{uk, "мама"}, false}, {{ru, "мама"}, true}, {{uk, "вата"}, true},  {{ru, "вата"}, false}};

  WordContext context_of(const std::vector<std::string>& texts) {
    std::vector<KeyCode> keys;
    // The result is used unchecked here and in the return below, so the helper suits only valid
    // key names and words that do get a record. Refusals are tested by calling
    // context_score_candidates directly.
    for (const auto& text : texts) keys.push_back(*parse_key_code(text));
    return *context_score_candidates(keys, 0, keys.size(), BoundaryKey{BoundaryKey::Kind::key, {57}}, ukrainian,
                                     candidates);
  }

  std::vector<HistoryOption> earlier(const std::vector<std::vector<std::string>>& words) {
    std::vector<HistoryItem> items;
    // Key 57 ends each earlier word, which is why texts from the history carry a trailing space.
    for (const auto& keys : words) items.push_back({keys, "57", false});
    return match_history(items, ukrainian, {&layouts[1]}, {}, LookBack{5, false});
  }

  ContextDecision::Kind choose(const std::vector<std::string>& word, const std::vector<std::vector<std::string>>& before) {
    return context_choose_layout(context_of(word), earlier(before), known).kind;
  }
};

TEST_F(LayoutFixContext, RecordHoldsBothReadingsAndTheReplacement) {
  const WordContext context = context_of(svit);
  EXPECT_EQ(context.typed, U"світ");
  EXPECT_EQ(context.converted, U"свыт");
  EXPECT_EQ(context.layout_id, "ru");
  // The replacement includes the space of the boundary key, since that has been typed as well.
  EXPECT_EQ(context.replacement, "свыт ");
  EXPECT_EQ(context.language, ru);
  EXPECT_EQ(context.active_language, uk);

  // Two keys that are Cyrillic letters in both layouts, so the calls that use them fail for the
  // reason noted beside each.
  const std::vector<KeyCode> keys = {{11}, {12}};
  const std::optional<BoundaryKey> space = BoundaryKey{BoundaryKey::Kind::key, {57}};
  EXPECT_FALSE(context_score_candidates(keys, 0, 2, space, layouts[2], candidates));                 // English active
  EXPECT_FALSE(context_score_candidates(keys, 0, 2, space, ukrainian, {&layouts[2]}));              // no second Cyrillic
  EXPECT_FALSE(context_score_candidates(keys, 0, 2, std::nullopt, ukrainian, candidates));          // no boundary
  EXPECT_FALSE(context_score_candidates(std::vector<KeyCode>{{30}}, 0, 1, space, layouts[1], {&layouts[0]}));  // f
  EXPECT_FALSE(context_score_candidates(keys, 1, 1, space, ukrainian, candidates));                 // nothing typed
}

TEST_F(LayoutFixContext, EarlierWordsSettleTheLayout) {
  using Kind = ContextDecision::Kind;
  struct Case {
    std::vector<std::string> word;
    std::vector<std::vector<std::string>> before;
    Kind kind;
  };
  // Two earlier words known only in Russian are needed to replace світ: kot and mama suffice, kot
  // alone does not, and vata, known only in Ukrainian, speaks against it. For mama both readings
  // are equal, so there is no text to replace and only the layout switches.
  const Case cases[] = {
      {svit, {kot, mama}, Kind::replace_word},  // a word in both languages among Russian words
      {svit, {kot}, Kind::none},
      {svit, {kot, vata}, Kind::none},
      {svit, {}, Kind::none},
      {mama, {kot, mama}, Kind::switch_layout},  // same letters, only Russian knows it
      {mama, {kot, vata}, Kind::none},
      {{"18s", "17", "18", "17"}, {kot}, Kind::none},
      {mama, {}, Kind::none},
      {vata, {kot, mama}, Kind::none},           // a word of the active language stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose(c.word, c.before), c.kind) << c.word.size() << " after " << c.before.size();
  }
}

TEST_F(LayoutFixContext, WordOfBothLanguagesBeforeIsReplacedWithTheCurrentOne) {
  // Both світ and свыт are known words, so svit alone settles nothing. With mama and kot known
  // only in Russian the run is taken as Russian, and svit is rewritten after the fact. The count
  // is 1 because kot reads the same in both layouts.
  const ContextDecision decision = context_choose_layout(context_of(mama), earlier({svit, kot}), known);
  ASSERT_EQ(decision.kind, ContextDecision::Kind::replace_with_history);
  EXPECT_EQ(decision.history.count, 1u);
  EXPECT_EQ(decision.history.old_text, "світ ");
  EXPECT_EQ(decision.history.new_text, "свыт ");
}

TEST_F(LayoutFixContext, ActiveLanguageIsFavouredByTwoOfItsWords) {
  const WordContext context = context_of(svit);
  EXPECT_FALSE(context_favours_active(context, earlier({}), known));
  EXPECT_FALSE(context_favours_active(context, earlier({vata}), known));
  // One vata is too few and two are enough, but a single Russian word among them, as in the next
  // line, takes the favour away.
  EXPECT_TRUE(context_favours_active(context, earlier({vata, vata}), known));
  EXPECT_FALSE(context_favours_active(context, earlier({vata, vata, kot}), known));
}

TEST(LayoutFixEnglishShape, TechnicalTokensOnlyWhenTheirLettersMakeNoCyrillicWord) {
  struct Case {
    // Two readings of the same keys, character for character, so they must have the same length.
    std::u32string typed, english;
    bool keeps;
  };
  // A token is kept when it has a digit or an inner dot and its letters make no possible Russian
  // word. "qwe1" passes because йцу is none, while "hin1" fails because ршт might be one.
  const Case cases[] = {
      {U"ыгвщю", U"sudo.", false},     // the only '.' is the last character
      {U"ф.и", U"a/b", false},         // a slash is no token character
      {U"пщщпдуюсщь", U"google.com", false},
      {U"шт1", U"in1", false},
      {U"123", U"123", false},         // no segment has letters
      {U"ьфш", U"mai", false},         // neither digit nor inner dot
      {U"ршт1", U"hin1", false},       // its letters make a possible word
      {U"йцу1", U"qwe1", true},
      {U"мшь9", U"vim9", true},
  };
  for (const auto& c : cases) {
    // A u32string cannot be written to a stream, so the message names the case by its length.
    EXPECT_EQ(english_shape_keeps_typed(ru, c.typed, c.english), c.keeps) << static_cast<int>(c.english.size());
  }
  // Readings of two and three characters cannot come from the same keys, so nothing is kept.
  EXPECT_FALSE(english_shape_keeps_typed(ru, U"аб", U"abc"));
}

}  // namespace
}  // namespace pelko::testing
