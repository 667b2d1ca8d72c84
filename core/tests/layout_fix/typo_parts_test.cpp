/*
 * Tests the building blocks of typo correction directly, without the JSON entry points. The
 * fixture decodes one US layout and turns words into key positions, because generation and
 * classification judge a wrong letter by how near its key lies to the right one. The same
 * neighbourhood shows up as a lower price in the edit cost. The remaining tests cover what
 * surrounds a word: profiles by language, frequency lookups, and the text rebuilt from keys,
 * boundaries and earlier words.
 */
#include <gtest/gtest.h>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo/segment_text.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "layout_fix/typo_choice/typo_choice.h"
#include "layout_fix/typo_cost/typo_cost.h"
#include "text/code_points.h"
#include "typo_test_layouts.h"

namespace pelko::testing {
namespace {

using namespace layout_fix;

// Gives the tests short forms of the calls that need both a word and its key positions, so the two
// cannot get out of step.
class LayoutFixTypoParts : public ::testing::Test {
 protected:
  // The result is dereferenced at once, so us_typo_layout has to stay decodable for these tests to
  // run.
  DecodedLayout us = *read_raw_layout(us_typo_layout(), {}, LayoutLanguages::all);

  std::vector<std::uint16_t> positions(std::u32string_view word) {
    std::vector<std::uint16_t> found;
    // A character without a key still takes a slot, as no_position, which keeps position i matched
    // to character i.
    for (const char32_t c : word) found.push_back(key_position_of_char(us, c).value_or(no_position));
    return found;
  }
  std::vector<std::string> generate(std::u32string_view word, TypoProfile profile = {}, bool upper = false) {
    return generate_typo_candidates(word, positions(word), us, profile, upper);
  }
  EditKind classify(std::u32string_view typed, std::u32string_view candidate) {
    return classify_typo_edit(typed, positions(typed), candidate, us, false);
  }
};

TEST_F(LayoutFixTypoParts, ProfilesLettersAndCase) {
  // A missing gain differs from a gain of zero: in the standard table Ukrainian has none, while
  // English has 0.0.
  EXPECT_FALSE(typo_profile(ProfileTable::standard, uk).min_gain);
  EXPECT_FALSE(typo_profile(ProfileTable::standard, uk).rare_min_gain);
  EXPECT_EQ(typo_profile(ProfileTable::standard, en).min_gain, 0.0f);
  // The bold table accepts Russian words one letter shorter than the standard one.
  EXPECT_EQ(typo_profile(ProfileTable::standard, ru).min_len, 5u);
  EXPECT_EQ(typo_profile(ProfileTable::bold, ru).min_len, 4u);
  EXPECT_TRUE(typo_profile(ProfileTable::bold, es).no_local_variants);
  EXPECT_FALSE(scorer_profile().typed_in_freq_keeps);

  // The class is judged by letters alone, so the apostrophe in 'Ok is passed over. Words wholly in
  // capitals and words without letters share mixed_case with truly mixed ones.
  for (const auto& [word, expected] : {std::pair(U"Hello", capitalised), std::pair(U"hello", lower_case),
                                       std::pair(U"HeLlo", mixed_case), std::pair(U"HELLO", mixed_case),
                                       std::pair(U"1234", mixed_case), std::pair(U"'Ok", capitalised)}) {
    EXPECT_EQ(case_class(word), expected) << text::to_utf8(word);
  }
  struct Letter {
    char32_t c;
    std::uint8_t language;
    bool letter;
  };
  // An apostrophe counts as a Russian letter and a hyphen as a French one, while letters of
  // another alphabet or accents foreign to the language do not.
  for (const auto& c : {Letter{U'\'', ru, true}, Letter{U'-', fr, true}, Letter{U'a', ru, false},
                        Letter{U'я', uk, true}, Letter{U'É', fr, true}, Letter{U'Ç', it, false},
                        Letter{U'ß', de, true}, Letter{U'ß', en, false}, Letter{U'1', en, false}}) {
    EXPECT_EQ(is_language_letter(c.c, c.language), c.letter) << int(c.c) << " " << int(c.language);
  }
}

TEST_F(LayoutFixTypoParts, CandidateGeneration) {
  TypoProfile insert_only;
  // Only insertion stays on. An empty word has one gap, so the result is the alphabet itself: 26
  // letters, without the digits and signs that the layout also types.
  insert_only.allow_substitution = insert_only.allow_deletion = insert_only.allow_transposition = false;
  const auto letters = generate(U"", insert_only);
  ASSERT_EQ(letters.size(), 26u);
  EXPECT_EQ(letters.front(), "a");
  EXPECT_EQ(letters.back(), "z");

  // Dropping the only letter of "a" would leave nothing, and such a candidate must not come out.
  for (const auto& candidate : generate(U"a")) EXPECT_FALSE(candidate.empty());
  // Swapping the ends of "loot" gives "olot" and "loto". Swapping the two equal letters gives the
  // typed word back, which is left out.
  const auto doubled = generate(U"loot");
  EXPECT_EQ(std::count(doubled.begin(), doubled.end(), "lot"), 1);  // either o dropped gives one candidate
  EXPECT_EQ(std::count(doubled.begin(), doubled.end(), "loto"), 1);
  EXPECT_EQ(std::count(doubled.begin(), doubled.end(), "olot"), 1);
  EXPECT_EQ(std::count(doubled.begin(), doubled.end(), "loot"), 0);

  // "s" has the neighbours a, d, w, e, z and x; an unknown position gives none.
  TypoProfile substitute_only;
  substitute_only.allow_insertion = substitute_only.allow_deletion = substitute_only.allow_transposition = false;
  EXPECT_EQ(generate(U"s", substitute_only), (std::vector<std::string>{"a", "d", "e", "w", "x", "z"}));
  EXPECT_TRUE(generate_typo_candidates(U"s", {no_position}, us, substitute_only, false).empty());
  // The word goes in lower case and the flag sets the capital, also where an edit changed the
  // first letter: "htier" has to come out as "Htier".
  for (const auto& candidate : generate(U"thier", {}, true)) EXPECT_TRUE(std::isupper(candidate[0])) << candidate;
  // The capital of ß is two letters, so the word grows. The letters after the first stay as they
  // were.
  EXPECT_EQ(capitalize_like(U"ßa", true), "SSa");

  TypoProfile few;
  // The cap cuts the list to exactly three, although "thier" has far more single edits.
  few.max_generated = 3;
  EXPECT_EQ(generate(U"thier", few).size(), 3u);
}

// Only one edit counts. Letters may swap across one other, as in abc and cba, but not across two.
// A substitute must be a neighbour: f for r passes, p for r does not. A stray letter must double
// or neighbour a key beside it, so the w in "thewy" passes and the z in "thezy" does not. Digits
// give no edit.
TEST_F(LayoutFixTypoParts, EditKinds) {
  struct Case {
    std::u32string_view typed, candidate;
    EditKind kind;
  };
  const Case cases[] = {
      {U"abc", U"abc", EditKind::none},         {U"abc", U"cba", EditKind::transposition},
      {U"abcd", U"dbca", EditKind::none},       {U"thier", U"their", EditKind::transposition},
      {U"thief", U"thier", EditKind::substitution}, {U"thiep", U"thier", EditKind::none},
      {U"loot", U"lot", EditKind::deletion},    {U"thewy", U"they", EditKind::deletion},
      {U"thezy", U"they", EditKind::none},      {U"thy", U"they", EditKind::insertion},
      {U"thy", U"th1y", EditKind::none},        {U"a1c", U"a2c", EditKind::none},
      {U"thy", U"thhey", EditKind::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classify(c.typed, c.candidate), c.kind) << text::to_utf8(c.typed) << " " << text::to_utf8(c.candidate);
  }
}

// An extra letter costs 1.0 and a missing one 0.75, so "abc" against nothing is 3.0 and the
// reverse 2.25. Doubled letters, neighbouring keys and swaps cost 0.5. So does one letter moved
// over two others, as s in "thelosr". These values are exact in a float, which lets EXPECT_EQ
// compare them.
TEST_F(LayoutFixTypoParts, EditCost) {
  struct Case {
    std::u32string_view typed, candidate;
    float cost;
  };
  const Case cases[] = {
      {U"hello", U"hello", 0.0f}, {U"abc", U"", 3.0f},         {U"", U"abc", 2.25f},
      {U"helllo", U"hello", 0.5f}, {U"helplo", U"hello", 0.5f}, {U"helzlo", U"hello", 1.0f},
      {U"helo", U"hello", 0.75f}, {U"hlelo", U"hello", 0.5f},   {U"lehlo", U"hello", 0.5f},
      {U"thelosr", U"theslor", 0.5f}, {U"hellp", U"hello", 0.5f}, {U"hellz", U"hello", 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(typo_edit_cost(c.typed, c.candidate, us), c.cost) << text::to_utf8(c.typed) << " " << text::to_utf8(c.candidate);
  }
}

TEST_F(LayoutFixTypoParts, FrequentCandidatesAndLookups) {
  // The unknown word drops out, and "i" returns as "I" because its entry is marked as capitalised.
  EXPECT_EQ(typo_scorer_explain({"their", "qzxv", "i"}, en), (std::vector<std::string>{"their", "I"}));
  // Both spellings lead to one key, so one result remains. Alone, the spelling with ё comes back
  // as written.
  EXPECT_EQ(typo_scorer_explain({"ещё", "еще"}, ru), std::vector<std::string>{"еще"});
  EXPECT_EQ(typo_scorer_explain({"ещё"}, ru), std::vector<std::string>{"ещё"});
  // Russian keys fold ё into е as well as case; Ukrainian keys leave ё alone. A curly apostrophe
  // becomes a straight one.
  EXPECT_EQ(lookup_key(ru, "ЁЖ"), "еж");
  EXPECT_EQ(lookup_key(uk, "ё"), "ё");
  EXPECT_EQ(lookup_key(en, "Don\u2019t"), "don't");
  EXPECT_FALSE(frequency_lookup(en, "qzxv"));
  EXPECT_TRUE(frequency_lookup(en, "i")->capitalised);
}

TEST_F(LayoutFixTypoParts, SegmentTexts) {
  // The second argument tells that a space followed the boundary, which is why the text is a line
  // break and then a space.
  const auto enter = boundary_text("enter", true, us);
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->text, "\n ");
  EXPECT_TRUE(enter->line_break);
  EXPECT_FALSE(enter->ends_sentence);
  EXPECT_FALSE(boundary_text("Tab", false, us));
  // A full stop ends a sentence only with a space after it; without one it may stand inside a name
  // or number.
  EXPECT_FALSE(boundary_text("47", false, us)->ends_sentence);
  EXPECT_TRUE(boundary_text("47", true, us)->ends_sentence);

  // Text supplied with the word stands in for a key that has no symbol. Without it the segment has
  // no text, and a malformed key such as "x" fails even when text is there.
  EXPECT_EQ(std::get<SegmentText>(segment_text({{"9999"}, "49", false, "ok"}, us)).word, "ok");
  EXPECT_TRUE(std::holds_alternative<SegmentWithoutText>(segment_text({{"9999"}, "49", false, {}}, us)));
  EXPECT_TRUE(std::holds_alternative<SegmentFailed>(segment_text({{"x"}, "49", false, "ok"}, us)));

  // History runs from the newest word back, while the context reads forward. The supplied texts
  // win over the keys, since key 14 alone would type "e".
  const std::vector<SegmentWord> history{{{"14"}, "49", false, "are"}, {{"4"}, "49", false, "How"}};
  EXPECT_EQ(before_context_text(history, 5, us), "How are ");
  EXPECT_EQ(before_context_text(history, 1, us), "are ");
  // The newest word closed a sentence, so neither it nor anything before it belongs to the
  // context.
  EXPECT_EQ(before_context_text({{{"14"}, "47", true, "end"}, history[0]}, 5, us), "");
}

}  // namespace
}  // namespace pelko::testing
