#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "json/keys.h"
#include "json/reader.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/key_code.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/layout_fix/record.h"
#include "layout_fix/layout_fix/text_helpers.h"
#include "layout_fix/word/shared_helpers.h"
#include "layout_fix/word_request/word_request.h"
#include "layout_fix_test_layouts.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

Value parsed(const char* text) { return *json::parse(text); }

template <class Read>
bool reads(Read read, const char* text) {
  try {
    read(parsed(text));
    return true;
  } catch (const json::Refused&) {
    return false;
  }
}

TEST(LayoutFixSharedRecords, RecordsReadAsObjectsAndArraysOrRefuse) {
  struct Case {
    const char* json;
    bool history, segment, known;
  };
  const Case cases[] = {
      {R"({"keys":["1"]})", true, false, false},
      {R"({"keys":["1"],"boundary":null,"extra":{"x":[1]}})", true, false, false},
      {R"({"boundary":"32"})", false, false, false},
      {R"({"keys":["1"],"boundary":"32","text":null})", true, true, false},
      {R"({"keys":["1"],"spaceAfter":null,"boundary":"32"})", false, false, false},
      {R"({"language":"ru","word":"да","known":"yes"})", false, false, false},
      {R"({"language":"ru","word":"да","known":false,"correction":null})", false, false, true},
      {R"([["1"]])", true, false, false},
      {R"([["1"],"32"])", true, true, false},
      {R"([["1"],null])", true, false, false},
      {R"([["1"],"32",true])", true, true, false},
      {R"([["1"],"32",true,"a"])", false, true, false},
      {R"(["ru","да",true])", false, false, true},
      {R"(["ru","да",true,null,1])", false, false, false},
      {R"([])", false, false, false},
      {R"("keys")", false, false, false},
      {R"(3)", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reads(read_history_item, c.json), c.history) << c.json;
    EXPECT_EQ(reads(read_segment_word, c.json), c.segment) << c.json;
    EXPECT_EQ(reads(read_known_answer, c.json), c.known) << c.json;
  }
  const HistoryItem item = read_history_item(parsed(R"({"keys":["16","51"]})"));
  EXPECT_FALSE(item.boundary);
  EXPECT_FALSE(item.space_after);
  const SegmentWord segment = read_segment_word(parsed(R"([["16"],"enter",true,"q"])"));
  EXPECT_EQ(segment.boundary, "enter");
  EXPECT_TRUE(segment.space_after);
  EXPECT_EQ(segment.text, "q");
  EXPECT_FALSE(read_known_answer(parsed(R"(["ru","да",true])")).correction);
}

TEST(LayoutFixSharedRecords, ListsNumberListsAndTextMaps) {
  const Value list = parsed(R"([[["1"]],{"keys":[]}])");
  EXPECT_EQ(read_record_list(&list, read_history_item).size(), 2u);
  EXPECT_TRUE(read_record_list<HistoryItem>(nullptr, read_history_item).empty());
  for (const char* bad : {R"([[["1"]],"2"])", R"([[["1"]],3])", "null", R"({"keys":["1"]})"}) {
    const Value value = parsed(bad);
    EXPECT_THROW(read_record_list(&value, read_history_item), json::Refused) << bad;
  }

  const Value numbers = parsed("[1, 2.5, -3]");
  EXPECT_EQ(read_number_list(&numbers), (std::vector<double>{1.0, 2.5, -3.0}));
  const Value null = parsed("null");
  EXPECT_FALSE(read_number_list(&null));
  EXPECT_FALSE(read_number_list(nullptr));
  for (const char* bad : {R"([1,"2"])", "[null]", "{}", "1"}) {
    const Value value = parsed(bad);
    EXPECT_THROW(read_number_list(&value), json::Refused) << bad;
  }

  const Value map = parsed(R"({"a":"1","b":""})");
  EXPECT_EQ(read_text_map(&map).at("b"), "");
  const Value empty = parsed("{}");
  EXPECT_TRUE(read_text_map(&empty).empty());
  for (const char* bad : {R"({"a":1})", R"({"a":null})", "null", "[]"}) {
    const Value value = parsed(bad);
    EXPECT_THROW(read_text_map(&value), json::Refused) << bad;
  }

  // The last of a repeated key wins, and the first one's wrong form does not matter.
  EXPECT_EQ(read_history_item(parsed(R"({"keys":5,"keys":["7"]})")).keys, std::vector<std::string>{"7"});
}

TEST(LayoutFixSharedRecords, KeyCodeTexts) {
  struct Case {
    const char* text;
    std::optional<KeyCode> key;
  };
  const Case cases[] = {
      {"65", KeyCode{65}},
      {"65s", KeyCode{65, true, false}},
      {"65c", KeyCode{65, false, true}},
      {"65sc", KeyCode{65, true, true}},
      {"0", KeyCode{0}},
      {"007", KeyCode{7}},
      {"0000000000000065", KeyCode{65}},
      {"65535", KeyCode{65535}},
      {"65cs", std::nullopt},
      {"65536", std::nullopt},
      {"99999", std::nullopt},
      {"", std::nullopt},
      {"s", std::nullopt},
      {"c", std::nullopt},
      {"+65", std::nullopt},
      {"-1", std::nullopt},
      {" 65", std::nullopt},
      {"65 ", std::nullopt},
      {"65S", std::nullopt},
      {"65x", std::nullopt},
      {"65ss", std::nullopt},
      {"6a5", std::nullopt},
      {"\xD9\xA6\xD9\xA5", std::nullopt},  // Arabic-Indic digits
  };
  for (const auto& c : cases) EXPECT_EQ(parse_key_code(c.text), c.key) << c.text;
  EXPECT_EQ(key_code_text(KeyCode{9, true, true}), "9sc");
  EXPECT_EQ(parse_key_code("9sc"), (KeyCode{9, true, true}));

  EXPECT_EQ(parse_boundary_key("tab")->kind, BoundaryKey::Kind::tab);
  EXPECT_EQ(parse_boundary_key("enter")->kind, BoundaryKey::Kind::enter);
  EXPECT_EQ(parse_boundary_key("32")->key, KeyCode{32});
  EXPECT_FALSE(parse_boundary_key("Tab"));
}

TEST(LayoutFixSharedRecords, KeyDescriptorsOfAText) {
  Value layout = english_layout();
  layout["table"]["16c"] = "Q";  // Caps Lock on the same key: the Shift form stands for "Q"
  const auto decoded = read_raw_layout(layout, {}, LayoutLanguages::all);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(key_descriptors_of_text(*decoded, U"qQ,"), (std::vector<std::string>{"16", "16s", "51"}));
  EXPECT_EQ(key_descriptors_of_text(*decoded, U""), std::vector<std::string>{});
  EXPECT_FALSE(key_descriptors_of_text(*decoded, U"qж"));
}

TEST(LayoutFixSharedRecords, SentenceEndNeedsAFullStopKeyAndASpace) {
  const auto layout = read_raw_layout(english_layout(), {}, LayoutLanguages::all);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(boundary_sentence_end({{"16"}, "52", false}, *layout));
  EXPECT_TRUE(boundary_sentence_end({{"16"}, "52", true}, *layout));
  EXPECT_FALSE(boundary_sentence_end({{"16"}, "enter", true}, *layout));
  EXPECT_FALSE(boundary_sentence_end({{"16"}, "51", true}, *layout));
}

TEST(LayoutFixSharedRecords, LetterHelpers) {
  for (const char32_t c : {U'1', U'_', U'\'', U'\u00A9'}) EXPECT_FALSE(letter_or_none(c)) << int(c);
  for (const char32_t c : {U'ß', U'я', U'\u00AA'}) EXPECT_EQ(letter_or_none(c), c);
  EXPECT_FALSE(letter_or_none(std::nullopt));

  EXPECT_EQ(letter_in_script(U'a', 0), U'a');
  EXPECT_FALSE(letter_in_script(U'a', 1));
  EXPECT_EQ(letter_in_script(U'я', 1), U'я');
  EXPECT_FALSE(letter_in_script(U'я', 0));
  EXPECT_FALSE(letter_in_script(U'λ', 0));
  EXPECT_FALSE(letter_in_script(U'λ', 1));
  EXPECT_FALSE(letter_in_script(U'a', 2));

  const auto normalized = [](std::uint8_t language, std::u32string_view chars) {
    std::string key;
    push_normalized_word(key, language, chars);
    return key;
  };
  EXPECT_EQ(normalized(ru, U"ёж"), "еж");
  EXPECT_EQ(normalized(uk, U"ёж"), "ёж");
  for (const std::uint8_t language : {std::uint8_t{en}, std::uint8_t{ru}, std::uint8_t{uk}}) {
    EXPECT_EQ(normalized(language, U"don`t"), "don't");
    EXPECT_EQ(normalized(language, U"don\u2019t"), "don't");
  }

  EXPECT_TRUE(lowercase_equals("İSTANBUL", U"i\u0307stanbul"));  // one character lowers to two
  EXPECT_FALSE(lowercase_equals("İ", U"i"));
  EXPECT_FALSE(lowercase_equals("Ab", U"a"));
}

TEST(LayoutFixSharedRecords, WindowWalkAndClassCounts) {
  WindowWalk walk(3, 0, 2, 1);
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  while (const auto item = walk.next_window_item()) pairs.push_back(*item);
  EXPECT_EQ(pairs, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
  EXPECT_FALSE(WindowWalk(0, 0, 5, 2).next_window_item());

  const std::vector<std::optional<std::uint8_t>> classes{std::uint8_t{en}, std::nullopt, std::uint8_t{en}, std::uint8_t{ru}};
  EXPECT_EQ(count_class_entries(classes, std::uint8_t{en}), 2u);
  EXPECT_EQ(count_class_entries(classes, std::nullopt), 1u);
}

TEST(LayoutFixSharedRecords, CandidateLayoutOrder) {
  std::vector<DecodedLayout> layouts(4);
  const char* ids[] = {"X", "Y", "Z", "W"};
  for (std::size_t i = 0; i < 4; ++i) layouts[i].id = ids[i];
  const auto order = [&](std::string_view active, std::optional<std::string> preferred) {
    std::vector<std::size_t> positions(layouts.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t i, std::size_t j) {
      return sentence_option_sort_less(layouts, active, preferred, i, j);
    });
    std::string text;
    for (const auto p : positions) text += layouts[p].id;
    return text;
  };
  EXPECT_EQ(order("Z", "Y"), "ZYXW");
  EXPECT_EQ(order("Z", std::nullopt), "ZXYW");
  EXPECT_EQ(order("Y", "Y"), "YXZW");
  EXPECT_EQ(order("Q", std::nullopt), "XYZW");
  EXPECT_EQ(order("z", std::nullopt), "XYZW");
  layouts[3].id = "X";
  EXPECT_EQ(order("X", std::nullopt), "XXYZ");
}

TEST(LayoutFixSharedRecords, DistinctCandidatesAndLastCharacter) {
  std::vector<std::u32string> list;
  push_distinct_char_vec(U"cat", list, U"cot");
  push_distinct_char_vec(U"cat", list, U"cot");
  push_distinct_char_vec(U"cat", list, U"cat");
  push_distinct_char_vec(U"cat", list, U"Cot");
  push_distinct_char_vec(U"cat", list, U"");
  push_distinct_char_vec(U"cat", list, U"");
  EXPECT_EQ(list, (std::vector<std::u32string>{U"cot", U"Cot", U""}));
  std::vector<std::u32string> none;
  push_distinct_char_vec(U"", none, U"");
  EXPECT_TRUE(none.empty());

  EXPECT_FALSE(last_char_before("", 0));
  EXPECT_FALSE(last_char_before("abc", 0));
  EXPECT_EQ(last_char_before("abcd.", 5), U'.');
  EXPECT_EQ(last_char_before("да", 4), U'а');
  EXPECT_EQ(last_char_before("да", 2), U'д');
  EXPECT_EQ(last_char_before("€", 3), U'€');
  EXPECT_EQ(last_char_before("a\U0001F600", 5), U'\U0001F600');
  EXPECT_EQ(last_char_before("ab", 99), U'b');
}

TEST(LayoutFixSharedRecords, NeighbourKeys) {
  const CharPositions positions{{U'r', 20}, {U't', 21}, {U'e', 19}, {U'f', 36}, {U'v', 52},
                                {U'c', 51},  {U'b', 53}, {U'x', 20}, {U'n', no_position}};
  struct Case {
    char32_t a, b;
    bool neighbours;
  };
  const Case cases[] = {{U'r', U't', true},  {U'r', U'f', true},  {U't', U'f', true},  {U'e', U'f', false},
                        {U'f', U'v', true},  {U'f', U'c', true},  {U'f', U'b', false}, {U'r', U'v', false},
                        {U'f', U'f', false}, {U'r', U'x', false}, {U'f', U'z', false}, {U'n', U'f', false}};
  for (const auto& c : cases) {
    EXPECT_EQ(chars_on_neighbour_keys(positions, c.a, c.b), c.neighbours) << char(c.a) << char(c.b);
    EXPECT_EQ(chars_on_neighbour_keys(positions, c.b, c.a), c.neighbours) << char(c.b) << char(c.a);
  }
  EXPECT_FALSE(chars_on_neighbour_keys({}, U'r', U't'));
}

}  // namespace
}  // namespace pelko::testing
