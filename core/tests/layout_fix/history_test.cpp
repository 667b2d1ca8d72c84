/*
 * Rebuilds typed words from recorded key numbers and checks how they read in another layout. The
 * fixture decodes a small English and a small Russian layout, and its walk helper feeds a list of
 * items, newest first, to match_history. The resulting options carry the typed text, a core
 * without outer punctuation and the readings per layout id. Later tests pass those options on to
 * look_back_conversion, collect_check_words and layout_convert_word_option, so a change in the
 * walk shows up there too. The remaining tests cover the look-back setting, a single word without
 * history and the reverse step from text to keys.
 */
#include <gtest/gtest.h>

#include "json/reader.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

// Enough of the English and Russian layouts to type "ghbdtn" / "привет", "I" and a few marks.
std::vector<DecodedLayout> word_layouts() {
  // A table member is a key number with the character it types, and a trailing s marks the shifted
  // character. Keys 51 and 52 are the useful clash: comma and full stop here, but the letters б
  // and ю in the Russian table.
  const Value english = {{"id", "us"},
                         {"language", "en"},
                         {"table",
                          {{"20", "g"}, {"21", "h"}, {"22", "d"}, {"22s", "D"}, {"26", "b"}, {"19", "t"}, {"49", "n"},
                           {"30", "i"}, {"30s", "I"}, {"51", ","}, {"52", "."}, {"57", " "}}}};
  const Value russian = {{"id", "ru"},
                         {"language", "ru"},
                         {"table",
                          {{"20", "п"}, {"21", "р"}, {"22", "в"}, {"22s", "В"}, {"26", "и"}, {"19", "е"}, {"49", "т"},
                           {"30", "ш"}, {"30s", "Ш"}, {"51", "б"}, {"52", "ю"}, {"57", " "}}}};
  // The order matters: the tests take index 0 as English and index 1 as Russian.
  return layouts_from_json(Value{english, russian}, {}, LayoutLanguages::layout_rules);
}

// Key by key: 20 is g or п, 21 h or р, 26 b or и, 22 d or в, 19 t or е, 49 n or т.
const std::vector<std::string> privet = {"20", "21", "26", "22", "19", "49"};

// The boundary is the key that ended the word, a space by default; nullopt means none is known.
// With space_after one more space follows the boundary, so the default boundary then gives two
// spaces in the typed text.
HistoryItem item(std::vector<std::string> keys, std::optional<std::string> boundary = "57", bool space_after = false) {
  return {std::move(keys), std::move(boundary), space_after};
}

// Member order is significant: english and candidates point into the layouts vector, so it must be
// declared, and thus initialised, before them and must not be resized afterwards.
class LayoutFixHistory : public ::testing::Test {
 protected:
  std::vector<DecodedLayout> layouts = word_layouts();
  const DecodedLayout& english = layouts[0];
  CandidateLayouts candidates{&layouts[1]};

  // Element 0 of items is the word nearest the caret, and the options come back in the same order.
  std::vector<HistoryOption> walk(const std::vector<HistoryItem>& items, LookBack look_back = {},
                                  const NeverWords& never = {}) {
    return match_history(items, english, candidates, never, look_back);
  }
};

TEST_F(LayoutFixHistory, RebuildsAWordWithItsWholeAndCoreReadings) {
  // The seventh key gives ghbdtn, in English and приветб in Russian, which is why two readings are
  // expected below.
  auto keys = privet;
  keys.push_back("51");
  const auto options = walk({item(keys, "57", true)});
  ASSERT_EQ(options.size(), 1u);
  const HistoryOption& option = options[0];
  EXPECT_EQ(option.typed, "ghbdtn,  ");
  EXPECT_EQ(option.core, U"ghbdtn");
  EXPECT_EQ(option.core_lower, "ghbdtn");
  EXPECT_FALSE(option.blocked);
  // The walk ran out of items instead of being cut off by the limit.
  EXPECT_TRUE(option.walk_ended);
  const auto& russian = option.conversions.at("ru");
  EXPECT_EQ(russian.language, ru);
  ASSERT_EQ(russian.list.size(), 2u);
  // The comma's key is a letter in Russian: the whole word takes it, the core reading keeps the comma.
  EXPECT_EQ(russian.list[0].text, "приветб  ");
  EXPECT_EQ(russian.list[1].chars, U"привет");
  EXPECT_EQ(russian.list[1].text, "привет,  ");
}

TEST_F(LayoutFixHistory, WalkStopsAtUnusableItemsAndSentenceEnds) {
  // An Enter boundary on the newest item leaves nothing to return, even though the older item is
  // usable.
  EXPECT_TRUE(walk({item(privet, "enter"), item(privet)}).empty());
  EXPECT_TRUE(walk({item(privet, "tab")}).empty());
  EXPECT_TRUE(walk({item(privet, std::nullopt)}).empty());
  // One key text that is not a number spoils its whole item.
  EXPECT_TRUE(walk({item({"20", "x"})}).empty());
  EXPECT_TRUE(walk({item({"20", "99"})}).empty());  // a key the layout does not type
  // The same Enter one step further back lets the newest word through and stops the walk there.
  EXPECT_EQ(walk({item(privet), item(privet, "enter"), item(privet)}).size(), 1u);

  // The middle item ends in a full stop plus a space. By default the walk stops before it, leaving
  // one option; a numeric look-back setting turns that stop off, so all three words come back.
  const std::vector<HistoryItem> after_full_stop = {item(privet), item(privet, "52", true), item(privet)};
  EXPECT_EQ(walk(after_full_stop).size(), 1u);
  const Value three = 3;
  EXPECT_EQ(walk(after_full_stop, look_back_from_json(&three)).size(), 3u);

  // Two of three items fit the limit, so the last option must say that the walk did not reach an
  // end.
  const auto limited = walk({item(privet), item(privet), item(privet)}, LookBack{2, false});
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_FALSE(limited.back().walk_ended);

  // An item without keys still counts as typed text: its boundary alone gives the comma, with
  // nothing to convert.
  const auto keyless = walk({item({}, "51")});
  ASSERT_EQ(keyless.size(), 1u);
  EXPECT_EQ(keyless[0].typed, ",");
  EXPECT_TRUE(keyless[0].conversions.empty());
}

TEST(LayoutFixLookBack, SettingIsReadFromTheRequestValue) {
  struct Case {
    const char* json;
    std::size_t limit;
    bool stop;
  };
  // Numbers are rounded and then held within 1 to 5: 2.6 becomes 3, 9 becomes 5 and -2.5 becomes
  // 1. Values of other types, the text "3" included, give the default of 15 with the stop at
  // sentence ends.
  for (const Case c : {Case{"2.6", 3, false}, {"0", 1, false}, {"9", 5, false}, {"-2.5", 1, false}, {"1.5", 2, false},
                       {"null", 15, true}, {"\"3\"", 15, true}, {"[]", 15, true}}) {
    const Value value = *json::parse(c.json);
    const LookBack look_back = look_back_from_json(&value);
    EXPECT_EQ(look_back.limit, c.limit) << c.json;
    EXPECT_EQ(look_back.stop_at_sentence_end, c.stop) << c.json;
  }
  // An absent setting, passed as a null pointer, gives the same default as a JSON null.
  EXPECT_EQ(look_back_from_json(nullptr).limit, 15u);
}

TEST_F(LayoutFixHistory, LookBackExtendsOverWordsThatShareTheMistake) {
  // Flags are keyed by language and lower-case word, and here only the Russian reading is marked
  // as known.
  const KnownFlags known{{{ru, "привет"}, true}};
  // Newest first: two mistyped words, then the capital I, then a third mistyped word that must
  // stay out of reach behind it.
  const auto options = walk({item(privet, "57", true), item(privet, "57", true), item({"30s"}, "57", true), item(privet)});
  const auto result = look_back_conversion(options, "ru", ru, en, known, false);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->count, 2u);  // the English "I" stops the walk
  EXPECT_EQ(result->old_text, "ghbdtn  ghbdtn  ");
  EXPECT_EQ(result->new_text, "привет  привет  ");

  EXPECT_FALSE(look_back_conversion(options, "ru", ru, en, {}, false));  // unknown reading, too long for the lists
  // No option has readings under this layout id.
  EXPECT_FALSE(look_back_conversion(options, "ua", ru, en, known, false));
  // The layout id exists, but its readings are Russian, so asking for them as Ukrainian gives no
  // result.
  EXPECT_FALSE(look_back_conversion(options, "ru", uk, en, known, false));

  // A word on the never list is still returned by the walk, only marked as blocked, and the
  // conversion then refuses to start from it.
  const auto never = walk({item(privet, "57", true), item(privet)}, {}, {"ghbdtn"});
  EXPECT_TRUE(never[0].blocked);
  EXPECT_FALSE(look_back_conversion(never, "ru", ru, en, known, false));
}

TEST_F(LayoutFixHistory, CheckWordsSkipShortAndRepeatedReadings) {
  // The second ghbdtn adds nothing, and the two-key and one-key words are too short to be looked
  // up. What remains is the typed word followed by its Russian reading.
  const auto options = walk({item(privet), item(privet), item({"20", "21"}), item({"22"})});
  const auto words = collect_check_words(options, {"ru"}, en);
  const std::vector<std::pair<std::uint8_t, std::string>> expected = {{en, "ghbdtn"}, {ru, "привет"}};
  EXPECT_EQ(words, expected);
}

TEST_F(LayoutFixHistory, LoneCapitalReadsAsAOneLetterWord) {
  const DecodedLayout& russian = layouts[1];
  // Key 22 with Shift types D in English and В in Russian.
  const auto capital = walk({item({"22s"})});
  const auto converted = layout_convert_word_option(russian, false, capital[0]);
  ASSERT_TRUE(converted);
  EXPECT_EQ(converted->chars, U"В");
  // The same option is refused once the flag is set, when the target is the active layout itself,
  // when the letter is lower case, and when "d" is on the never list, which shows that the list is
  // matched in lower case.
  EXPECT_FALSE(layout_convert_word_option(russian, true, capital[0]));
  EXPECT_FALSE(layout_convert_word_option(english, false, capital[0]));
  EXPECT_FALSE(layout_convert_word_option(russian, false, walk({item({"22"})})[0]));
  EXPECT_FALSE(layout_convert_word_option(russian, false, walk({item({"22s"})}, {}, {"d"})[0]));
}

TEST_F(LayoutFixHistory, OneWordIsRebuiltAsIfASpaceFollowed) {
  const auto option = word_history_check(privet, english, candidates, {});
  ASSERT_TRUE(option);
  EXPECT_EQ(option->typed, "ghbdtn ");
  EXPECT_EQ(option->conversions.at("ru").list.at(0).text, "привет ");
  // Works on a copy, since the fixture's layouts are shared by reference. Without key 57 the
  // active layout cannot type the assumed space, so there is no option.
  DecodedLayout spaceless = english;
  spaceless.key_chars.erase(KeyCode{57});
  EXPECT_FALSE(word_history_check(privet, spaceless, candidates, {}));
}

TEST_F(LayoutFixHistory, TextIsTypedInTheFirstLayoutThatHasAllItsCharacters) {
  // English lacks these letters, so index 1 is chosen; the capital В needs the shifted key 22s.
  const auto typed = layout_typing_text(U"Ври", layouts, {0, 1});
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->first, 1u);
  EXPECT_EQ(typed->second, (std::vector<std::string>{"22s", "21", "26"}));
  EXPECT_FALSE(layout_typing_text(U", ", layouts, {0, 1}));   // no letter
  EXPECT_FALSE(layout_typing_text(U"gz", layouts, {0, 1}));   // no layout types z
}

}  // namespace
}  // namespace pelko::testing
