#include <gtest/gtest.h>

#include "json/keys.h"
#include "json/reader.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/word_request/word_request.h"
#include "layout_fix_test_layouts.h"

namespace pelko::testing {
namespace {

using json::Value;
using namespace layout_fix;

Value minimal_request() {
  return {{"keys", {"16", "51"}},
          {"active", "us"},
          {"layouts", {english_layout(), russian_layout(), "not a layout"}},
          {"pairs", {"en-ru"}}};
}

TEST(LayoutFixWordRequest, ReadsAnObjectWithDefaults) {
  Value request = minimal_request();
  request["typed"] = "ignored";
  request["judge"] = nullptr;
  request["lookBack"] = 2;
  request["history"] = {{{"keys", {"16"}}, {"boundary", "57"}}, Value{Value{"51"}, nullptr, true}};
  request["known"] = {{{"language", "ru"}, {"word", "йб"}, {"known", true}}};
  const WordRequest read = read_word_request(request);
  EXPECT_EQ(read.keys, (std::vector<std::string>{"16", "51"}));
  EXPECT_EQ(read.active, "us");
  EXPECT_EQ(read.layouts.size(), 2u);
  EXPECT_FALSE(read.judge);
  EXPECT_FALSE(read.terminal);
  EXPECT_EQ(read.look_back.limit, 2u);
  ASSERT_EQ(read.history.size(), 2u);
  EXPECT_EQ(read.history[0].boundary, "57");
  EXPECT_TRUE(read.history[1].space_after);
  EXPECT_FALSE(sentence_head(request));
  request["sentenceHead"] = true;
  EXPECT_TRUE(sentence_head(request));
  request["sentenceHead"] = "true";
  EXPECT_FALSE(sentence_head(request));
}

TEST(LayoutFixWordRequest, ReadsAnArrayOfSevenToSixteenMembers) {
  const Value layouts = {english_layout(), russian_layout()};
  const Value seven = {Value{"16"}, "57", nullptr, nullptr, "ru", layouts, Value{"en-ru"}};
  const WordRequest read = read_word_request(seven);
  EXPECT_EQ(read.boundary, "57");
  EXPECT_EQ(read.active, "ru");
  Value sixteen = seven;
  for (const Value& extra : {Value::array(), Value{"hello"}, Value::array(), Value("B"), Value::array(), Value(nullptr),
                             Value(nullptr), Value::object(), Value(true)}) {
    sixteen.push_back(extra);
  }
  const WordRequest full = read_word_request(sixteen);
  EXPECT_EQ(full.never_words, (std::vector<std::string>{"hello"}));
  EXPECT_EQ(full.judge, "B");
  EXPECT_TRUE(full.terminal);
  EXPECT_FALSE(sentence_head(sixteen));

  Value six = seven;
  six.erase(6);
  EXPECT_THROW(read_word_request(six), json::Refused);
  sixteen.push_back(nullptr);
  EXPECT_THROW(read_word_request(sixteen), json::Refused);
}

TEST(LayoutFixWordRequest, WrongTypesMakeItUnreadable) {
  const std::pair<const char*, Value> faults[] = {
      {"pairs", Value()},  // erased below
      {"terminal", nullptr},
      {"known", nullptr},
      {"history", nullptr},
      {"keyPositions", nullptr},
      {"keys", Value{"16", 51}},
      {"layouts", Value::object()},
      {"neverWords", "x"},
      {"known", Value{Value{{"language", "en"}, {"word", "x"}}}},
      {"history", Value{Value{{"boundary", "57"}}}},
  };
  for (const auto& [name, value] : faults) {
    Value request = minimal_request();
    if (value.is_null() && std::string_view(name) == "pairs") {
      request.erase(name);
    } else {
      request[name] = value;
    }
    EXPECT_THROW(read_word_request(request), json::Refused) << name;
  }
}

TEST(LayoutFixWordRequest, LaterKnownAnswersWin) {
  const Value known = {Value{"ru", "слово", false, "слова"}, Value{"ru", "слово", true},
                       Value{{"language", "xx"}, {"word", "слово"}, {"known", true}}, Value{"en-GB", "word", true}};
  std::vector<KnownAnswer> answers;
  for (const auto& element : known) answers.push_back(read_known_answer(element));
  const KnownFlags flags = known_flags_from_known(answers);
  EXPECT_EQ(flags, (KnownFlags{{{ru, "слово"}, true}, {{en, "word"}, true}}));
  EXPECT_EQ(known_corrections_from_known(answers), (KnownCorrections{{{ru, "слово"}, "слова"}}));
}

TEST(LayoutFixWordRequest, LetterKeysTakeTheHigherKeyOfARepeatedLetter) {
  const Value layout = {{"id", "x"}, {"language", "en"}, {"table", {{"16", "q"}, {"17", "q"}, {"18", "1"}, {"60", "z"}}}};
  const auto decoded = layouts_from_json(Value{layout}, {{17, {2, 3}}}, LayoutLanguages::layout_rules);
  ASSERT_EQ(decoded.size(), 1u);
  const LetterPositions letters = letter_keys_of_layout(decoded[0]);
  EXPECT_EQ(letters, (LetterPositions{{U'q', 2 * 16 + 3}}));
}

}  // namespace
}  // namespace pelko::testing
