#include <gtest/gtest.h>

#include <cmath>

#include "entry_call.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "text/code_points.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

TEST(LayoutFixTables, AbbreviationListsAreSortedPerLanguage) {
  for (const char* request : {"{}", "null"}) {
    const Value lists = call_json(pelko_layout_fix_abbreviation_lists, *json::parse(request));
    EXPECT_EQ(lists["en"].size(), 284u);
    EXPECT_EQ(lists["ru"].size(), 106u);
    EXPECT_EQ(lists["en"][0], "AAC");
    EXPECT_EQ(lists["uk"][0], "ЄДР");
    EXPECT_EQ(lists["uk"][1], "ІПН");
    EXPECT_EQ(lists["uk"][2], "ВАКС");
  }
  EXPECT_FALSE(call(pelko_layout_fix_abbreviation_lists, "{"));
}

TEST(LayoutFixTables, FrequencyTablesReadTheirTelltaleRows) {
  EXPECT_EQ(frequency_lookup(en, "the")->count, 26121u);
  EXPECT_TRUE(frequency_lookup(en, "i")->capitalised);
  EXPECT_EQ(frequency_lookup(en, "THE")->count, 26121u);
  EXPECT_EQ(frequency_lookup(ru, "и")->count, 11583u);
  EXPECT_EQ(frequency_lookup(uk, "і")->count, 3297u);
  EXPECT_EQ(frequency_lookup(ru, "ещё")->count, frequency_lookup(ru, "еще")->count);
  EXPECT_EQ(frequency_lookup(en, "don\u2019t")->count, frequency_lookup(en, "don't")->count);
  for (std::uint8_t language = en; language < language_count; ++language) {
    EXPECT_FALSE(word_frequency_table(language).empty()) << int(language);
    EXPECT_EQ(short_word_list(language).size(), 300u) << int(language);
  }
  EXPECT_EQ(technical_word_list().size(), 115u);
}

TEST(LayoutFixTables, FrequencyTests) {
  EXPECT_TRUE(is_rare_or_unknown_word(en, U"qz"));
  EXPECT_FALSE(is_rare_or_unknown_word(en, U"of"));
  EXPECT_FALSE(is_rare_or_unknown_word(en, U"zebra"));
  EXPECT_TRUE(is_common_word(en, U"the"));
  EXPECT_FALSE(is_common_word(en, U"qzqz"));
  EXPECT_TRUE(is_frequent_short_word(en, U"don't"));
  EXPECT_FALSE(is_frequent_short_word(en, U"would"));
  EXPECT_TRUE(is_frequent_word(en, U"git"));
  EXPECT_FALSE(is_frequent_word(ru, U"git"));
  // A count of exactly 50 is common, 49 is not.
  std::string at_49, at_50;
  for (const auto& [word, frequency] : word_frequency_table(en)) {
    if (frequency.count == 49) at_49 = word;
    if (frequency.count == 50) at_50 = word;
  }
  ASSERT_FALSE(at_49.empty() || at_50.empty());
  EXPECT_FALSE(is_common_word(en, text::to_code_points(at_49)));
  EXPECT_TRUE(is_common_word(en, text::to_code_points(at_50)));
}

TEST(LayoutFixTables, ScoreBlocksAreCheckedAndAddressedBySymbol) {
  const ScoreTable& english = score_table(en);
  const std::size_t boundary = 26;
  const auto letter = [](char c) { return static_cast<std::size_t>(c - 'a'); };
  EXPECT_EQ(english.cost(boundary, letter('t'), letter('h')), 44);
  EXPECT_EQ(english.cost(letter('t'), letter('h'), letter('e')), 46);
  EXPECT_EQ(english.cost(boundary, letter('a'), boundary), 60);
  EXPECT_EQ(english.cost(letter('q'), letter('z'), letter('x')), 255);
  for (std::uint8_t language = en; language < language_count; ++language) EXPECT_NO_THROW(score_table(language));

  EXPECT_TRUE(parse_score_table(std::string("PTRI1\0", 6) + std::string(8, '\x01')));
  EXPECT_FALSE(parse_score_table(std::string("PTRI1\0", 6) + std::string(9, '\x01')));
  std::string one_letter = std::string("PTRI1\x01" "a\0", 8) + std::string(27, '\x05');
  EXPECT_TRUE(parse_score_table(one_letter));
  one_letter.pop_back();
  EXPECT_FALSE(parse_score_table(one_letter));
  EXPECT_FALSE(parse_score_table("PTRI2"));
}

TEST(LayoutFixTables, TrigramScoresFrameWordsWithBoundaries) {
  EXPECT_EQ(trigram_scores(score_table(en), U"a", false), (std::vector<std::uint8_t>{60}));
  EXPECT_EQ(trigram_scores(score_table(en), U"the", false), trigram_scores(score_table(en), U"THE", false));
  EXPECT_FALSE(trigram_scores(score_table(en), U"ж", false));
  EXPECT_EQ(trigram_scores(score_table(ru), U"ёж", true), trigram_scores(score_table(ru), U"еж", true));

  const TrigramScore the = word_trigram_score(en, U"t_he");
  EXPECT_FLOAT_EQ(the.mean, word_trigram_score(en, U"the").mean);
  EXPECT_FALSE(the.impossible || the.no_score);
  const TrigramScore only_underscores = word_trigram_score(en, U"__");
  EXPECT_TRUE(std::isnan(only_underscores.mean));
  EXPECT_FALSE(only_underscores.impossible || only_underscores.no_score);
  const TrigramScore foreign = word_trigram_score(ru, U"д1");
  EXPECT_EQ(foreign.mean, 300.0f);
  EXPECT_TRUE(foreign.no_score);
  EXPECT_FALSE(word_trigram_walk_ok(ru, U"дq"));
  EXPECT_TRUE(word_trigram_score(en, U"qzx").impossible);
}

}  // namespace
}  // namespace pelko::testing
