#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/suggestion/suggestion.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "layout_fix_keyboards.h"
#include "real_lexicons.h"
#include "text/code_points.h"

namespace pelko::testing {
namespace {

using namespace layout_fix;

class LayoutFixSuggestion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { load_real_lexicons(); }

  const json::Value key_table = keyboard_positions();
  const std::vector<DecodedLayout> layouts =
      layouts_from_json(keyboard_layouts(), key_positions_from_json(&key_table), LayoutLanguages::layout_rules);

  const DecodedLayout& layout(std::uint8_t language) const {
    for (const auto& layout : layouts) {
      if (layout.language == language) return layout;
    }
    throw std::logic_error("no layout of the language");
  }
  // Where the keys of the word's letters lie, whatever their case.
  std::vector<std::uint16_t> positions(std::u32string_view word, std::uint8_t language) const {
    std::vector<std::uint16_t> found;
    for (const char32_t c : word) {
      found.push_back(key_position_of_char(layout(language), lower_chars(c).front()).value_or(no_position));
    }
    return found;
  }
  std::optional<std::string> search(std::string_view word, std::uint8_t language) const {
    const std::u32string chars = text::to_code_points(word);
    return suggestion_search(chars, positions(chars, language), layout(language));
  }
  bool check(std::string_view word, std::uint8_t language) const {
    const std::u32string chars = text::to_code_points(word);
    return suggestion_check(chars, positions(chars, language), layout(language));
  }
};

TEST_F(LayoutFixSuggestion, SearchAnswersTheOneWordASlipAwayInTheTypedCase) {
  const struct {
    const char* word;
    std::uint8_t language;
    std::optional<std::string> suggestion;
  } cases[] = {
      {"hwllo", en, "hello"},
      {"Hwllo", en, "Hello"},
      {"peopke", en, "people"},
      {"пртвет", ru, "привет"},
      {"Пртвет", ru, "Привет"},
      {"слоао", uk, "слово"},
      // Four letters are too few; capitals or a capital inside are no typing of a word.
      {"helo", en, std::nullopt},
      {"HWLLO", en, std::nullopt},
      {"hWllo", en, std::nullopt},
      // A listed word is no slip, however it is written.
      {"hello", en, std::nullopt},
      {"Hello", en, std::nullopt},
      {"Привет", ru, std::nullopt},
      {"qzxjv", en, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(search(c.word, c.language), c.suggestion) << c.word;
}

TEST_F(LayoutFixSuggestion, SearchRefusesKeysThatDoNotMatchTheCharacters) {
  auto keys = positions(U"hwllo", en);
  keys.pop_back();
  EXPECT_EQ(suggestion_search(U"hwllo", keys, layout(en)), std::nullopt);
  // A capital whose lower case is two characters leaves one key for two letters.
  EXPECT_EQ(suggestion_search(U"\u0130wllo", positions(U"hwllo", en), layout(en)), std::nullopt);
  EXPECT_FALSE(suggestion_check(U"\u0130wllo", positions(U"hwllo", en), layout(en)));
}

TEST_F(LayoutFixSuggestion, CheckHoldsForListedWordsAndWordsWithAListedSlip) {
  const struct {
    const char* word;
    std::uint8_t language;
    bool holds;
  } cases[] = {
      {"hello", en, true}, {"Hello", en, true},  {"hwllo", en, true}, {"cutls", en, true},
      {"qzxjv", en, false}, {"привет", ru, true}, {"щзхъ", ru, false},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.word, c.language), c.holds) << c.word;
}

}  // namespace
}  // namespace pelko::testing
