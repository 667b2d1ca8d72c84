/*
 * Checks how layouts and language pairs are read from JSON and how single keys are then resolved.
 * Most tests pass a small table through decode and query the resulting DecodedLayout for
 * characters, dead keys, positions or its alphabet. Reading a list of layouts is forgiving, as an
 * unusable element is dropped and the others stay, whereas a list of pairs is refused as a whole
 * for one bad text. Key codes in braces stand for the key number, Shift and Caps Lock, in that
 * order.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "json/writer.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/pairs.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

// The id and language are fixed because only the table and positions matter here. A table that
// cannot be read fails the test through EXPECT, since ASSERT cannot be used in a function that
// returns a value, and an empty layout is handed back.
DecodedLayout decode(const Value& table, const Value& positions = Value::object()) {
  const auto layout = read_raw_layout(Value{{"id", "x"}, {"language", "en"}, {"table", table}},
                                      key_positions_from_json(&positions), LayoutLanguages::layout_rules);
  EXPECT_TRUE(layout);
  return layout.value_or(DecodedLayout{});
}

TEST(LayoutFixLayouts, LanguagesAndUnusableElementsDecideWhichLayoutsRemain) {
  const Value table = {{"65", "a"}};
  // Only "us" and the array form of "ru" pass the layout rules. Dropped are the language in
  // capitals, the empty language, the null id, the table with a number as its character and the
  // array without a table; German passes only when all languages are allowed.
  const Value layouts = Value::array({
      {{"id", "us"}, {"language", "en-US"}, {"table", table}},
      {{"id", "caps"}, {"language", "EN"}, {"table", table}},
      {{"id", "empty"}, {"language", ""}, {"table", table}},
      {{"id", "de"}, {"language", "de"}, {"table", table}},
      {{"id", nullptr}, {"language", "ru"}, {"table", table}},
      {{"id", "number"}, {"language", "ru"}, {"table", {{"65", 1}}}},
      Value::array({"ru", "ru", table}),
      Value::array({"short", "ru"}),
  });
  const auto ids = [](const std::vector<DecodedLayout>& decoded) {
    std::vector<std::string> out;
    for (const auto& layout : decoded) out.push_back(layout.id);
    return out;
  };
  EXPECT_EQ(ids(layouts_from_json(layouts, {}, LayoutLanguages::layout_rules)), (std::vector<std::string>{"us", "ru"}));
  EXPECT_EQ(ids(layouts_from_json(layouts, {}, LayoutLanguages::all)), (std::vector<std::string>{"us", "de", "ru"}));
}

TEST(LayoutFixLayouts, TableMembersBecomeCharactersAndDeadKeys) {
  // Four members become characters: 65, 65s, 065c, whose leading zero is ignored, and 69, whose
  // two bytes are one character. The empty text makes 192 a dead key. Two characters on one key, a
  // name that does not begin with a number and the suffix cs are passed over.
  const auto layout = decode({{"65", "a"}, {"65s", "A"}, {"065c", "A"}, {"192", ""}, {"66", "bc"},
                              {"x67", "c"}, {"68cs", "d"}, {"69", "\xD0\xB6"}});
  EXPECT_EQ(layout.key_chars.size(), 4u);
  EXPECT_EQ(layout_map_char(layout, {65, false, true}), U'A');
  EXPECT_EQ(layout_map_char(layout, {69}), U'ж');
  EXPECT_TRUE(layout.dead_keys.contains(KeyCode{192}));
  EXPECT_FALSE(layout_map_char(layout, {66}));
  EXPECT_FALSE(layout_map_char(layout, {67}));
  EXPECT_FALSE(layout_map_char(layout, {68}));
  EXPECT_TRUE(has_dead_key(layout, {{65}, {192}}));
  // A dead key is matched with its modifiers, so the shifted 192 is not one.
  EXPECT_FALSE(has_dead_key(layout, {{192, true, false}}));
}

TEST(LayoutFixLayouts, ShiftWithCapsLockCancelsOnLetterKeysOnly) {
  const auto layout = decode({{"49", "1"}, {"49s", "!"}, {"65", "a"}, {"65s", "A"}, {"66s", "B"}});
  // Key 49 types no letter, so Caps Lock is ignored and the shifted character remains. On key 65
  // the two cancel out and the plain a is typed.
  EXPECT_EQ(layout_map_char(layout, {49, true, true}), U'!');
  EXPECT_EQ(layout_map_char(layout, {65, true, true}), U'a');
  // Key 66 has only a shifted character, so once Shift and Caps Lock cancel there is nothing left
  // to type.
  EXPECT_FALSE(layout_map_char(layout, {66, true, true}));
  // Caps Lock alone needs its own 65c member; the shifted character does not stand in for it.
  EXPECT_FALSE(layout_map_char(layout, {65, false, true}));
}

TEST(LayoutFixLayouts, KeyPositionsComeFromTheRequestOrTheBuiltInTable) {
  const auto fallback = decode(Value::object());
  // A position packs the row and column as row * 16 + column: 17 is row 1, column 1, and 58 is row
  // 3, column 10. 0xFFFF means that the key has no known position.
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {{12, 17}, {44, 58}, {10, 0xFFFF}, {18, 0xFFFF},
                                                           {36, 0xFFFF}, {48, 0xFFFF}};
  for (const auto& [key, position] : cases) EXPECT_EQ(layout_key_position(fallback, key), position) << key;

  // "4,2" gives 4 * 16 + 2 = 66, replacing the built-in 17 for key 12, and "+65" is read as key
  // 65. The other four are left out: a wrong separator, a name without a number, a row of 256 and
  // a missing column.
  const auto placed = decode(Value::object(), {{"12", "4,2"}, {"+65", "2,1"}, {"66", "2;1"}, {"x", "1,1"},
                                               {"67", "256,1"}, {"68", "1,"}});
  EXPECT_EQ(layout_key_position(placed, 12), 66);
  EXPECT_EQ(layout_key_position(placed, 65), 33);
  EXPECT_EQ(placed.key_positions.size(), 2u);
  // Shift does not change where a key lies, so it has no effect on the position.
  EXPECT_EQ(key_positions_of_chars(placed, {{12, true, false}, {65}}), (std::vector<std::uint16_t>{66, 33}));
}

TEST(LayoutFixLayouts, AlphabetPrefersPlainKeysThenLowerNumbers) {
  const auto layout = decode({{"41", ";"}, {"12", ";"}, {"50s", "x"}, {"20c", "x"}});
  const auto alphabet = layout_alphabet(layout);
  // Both keys are plain, so the lower number wins. For x the modifier counts before the number:
  // Shift on key 50 is preferred to Caps Lock on key 20.
  EXPECT_EQ(alphabet.at(U';'), (KeyCode{12}));
  EXPECT_EQ(alphabet.at(U'x'), (KeyCode{50, true, false}));
  EXPECT_TRUE(layout_alphabet(decode(Value::object())).empty());
}

TEST(LayoutFixLayouts, ConvertedTextKeepsPunctuationAroundWords) {
  const auto candidate = decode({{"1", ","}, {"2", "b"}});
  const auto active = decode({{"1", "x"}, {"2", "y"}});
  // Key 1 is punctuation in the candidate layout and is taken from there. Key 2 is a letter there,
  // so the active layout's y is used, and key 3, typed by neither, becomes a space.
  EXPECT_EQ(convert_char_with_fallback(candidate, active, {1}), U',');
  EXPECT_EQ(convert_char_with_fallback(candidate, active, {2}), U'y');
  EXPECT_EQ(convert_char_with_fallback(candidate, active, {3}), U' ');
}

TEST(LayoutFixLayouts, PairTextsReadAsWholeListsOrNotAtAll) {
  // Languages are given as indexes: 0 for en, 1 for ru, 2 for uk. An empty list is a valid result,
  // and parts after the second are ignored.
  EXPECT_EQ(language_pairs_from_layouts({"en-ru", "ru-uk"}), (std::vector<LanguagePair>{{0, 1}, {1, 2}}));
  EXPECT_EQ(language_pairs_from_layouts({}), std::vector<LanguagePair>{});
  EXPECT_EQ(language_pairs_from_layouts({"en-ru-x"}), (std::vector<LanguagePair>{{0, 1}}));
  for (const char* bad : {"en-de", "ru-ru", "enru", "EN-RU"}) {
    // The valid en-ru in front does not rescue the list.
    EXPECT_FALSE(language_pairs_from_layouts({"en-ru", bad})) << bad;
  }
  // The language may stand on either side of a pair, and partners keep the order of the pairs.
  EXPECT_EQ(partner_language_in_pairs(0, {{0, 1}, {1, 2}, {2, 0}}), (std::vector<std::uint8_t>{1, 2}));
}

}  // namespace
}  // namespace pelko::testing
