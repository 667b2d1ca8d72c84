/*
 * Checks the decision made when a letter is typed inside an existing word: ask for the surrounding
 * text, keep the letter, or replace it with the one the same key types in another layout. Each
 * case sends a JSON request through the inside helper to the entry function and compares the
 * answer. The exchange has two steps: without left and right text the answer can only be to read
 * it or to keep the letter, and with both present it is final. The script of the joined text picks
 * the target language, and the pairs limit which languages may be swapped.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "layout_fix/inside_word/inside_word.h"

namespace pelko::testing {
namespace {

using json::Value;

// Key 32 types d / в / в, key 31 s / ы / і, key 2 a digit, key 51 a comma / б.
Value layout(const char* id, const char* language, const char* d, const char* s) {
  // Keys 32 and 31 vary by layout, while 2 and 51 type a digit and a comma in each of them and so
  // are not letter keys in these tests.
  return {{"id", id}, {"language", language}, {"table", {{"32", d}, {"31", s}, {"2", "1"}, {"51", ","}}}};
}

const Value inside_word_layouts = {layout("us", "en", "d", "s"), layout("ru", "ru", "в", "ы"), layout("uk", "uk", "в", "і")};

// A nullopt side is left out of the request, which is not the same as an empty string: absent text
// leads to the read step, empty text means that nothing stands there. Members of extra are written
// last and replace earlier ones of the same name.
Value inside(const char* active, const char* key, std::optional<const char*> left, std::optional<const char*> right,
             Value pairs = {"en-ru"}, Value extra = Value::object()) {
  Value request = {{"key", key}, {"active", active}, {"layouts", inside_word_layouts}, {"pairs", pairs}};
  if (left) request["left"] = *left;
  if (right) request["right"] = *right;
  for (const auto& [name, value] : extra.items()) request[name] = value;
  return call_json(pelko_layout_fix_inside_word, request);
}

// Both answers leave the letter alone; wordAtCaret tells whether the caret was found to be in a
// word.
const Value keep_outside = {{"action", "keep"}, {"wordAtCaret", false}};
const Value keep_inside = {{"action", "keep"}, {"wordAtCaret", true}};

TEST(LayoutFixInsideWord, FirstStepAsksToReadTheText) {
  EXPECT_EQ(inside("us", "32", std::nullopt, std::nullopt), (Value{{"action", "read"}}));
  // A skipped layout is settled at once, without asking for the text.
  EXPECT_EQ(inside("us", "32", std::nullopt, std::nullopt, {"en-ru"}, {{"skipLayouts", {"us"}}}), keep_outside);
  EXPECT_EQ(inside("uk", "32", std::nullopt, std::nullopt), keep_outside);  // Ukrainian is in no pair
  EXPECT_EQ(inside("us", "32", "", ""), keep_outside);
  // The space just before the caret separates it from the word on the right, so it does not count
  // as being inside one.
  EXPECT_EQ(inside("us", "32", "пр ", "вет"), keep_outside);
}

TEST(LayoutFixInsideWord, LetterOfTheOtherScriptIsReplacedWithItsUndo) {
  // Key 32 has already put a d between the two sides, so one character is deleted and в typed
  // instead. The undo mirrors this: delete the в, type d again and return to the us layout.
  EXPECT_EQ(inside("us", "32", "пр", "ет"),
            (Value{{"action", "replace"},
                   {"deleteCount", 1},
                   {"text", "в"},
                   {"switchTo", "ru"},
                   {"undo", {{"deleteCount", 1}, {"text", "d"}, {"switchTo", "us"}}},
                   {"wordAtCaret", true}}));
  EXPECT_EQ(inside("ru", "32", "hel", "lo")["text"], "d");
  // Without a distinctive letter the preferred layout wins, then the earlier pair.
  const Value both = {"en-uk", "en-ru"};
  // The letters пр and ет occur in both Cyrillic languages, so the order of pairs decides for uk.
  // The preferred layout overrides that order, and ы, which only Russian has here, settles it for
  // ru.
  EXPECT_EQ(inside("us", "32", "пр", "ет", both)["switchTo"], "uk");
  EXPECT_EQ(inside("us", "32", "пр", "ет", both, {{"preferredCyrillic", "ru"}})["switchTo"], "ru");
  EXPECT_EQ(inside("us", "32", "пры", "ет", both)["switchTo"], "ru");
  EXPECT_EQ(inside("us", "32", "іы", "", both), keep_inside);  // letters of both languages
}

TEST(LayoutFixInsideWord, CasesThatKeepTheLetter) {
  struct Case {
    const char* active;
    const char* key;
    const char* left;
    const char* right;
  };
  // Among these, пр1 contains a digit and прd mixes scripts. Keys 2 and 51 type no letter, and the
  // last case types в into a word that is already Cyrillic.
  for (const Case c : {Case{"us", "32", "mail@ex", "ample"}, {"us", "32", "site.c", "om"}, {"us", "32", "my_v", "ar"},
                       {"us", "32", "пр1", "ет"}, {"us", "32", "прd", "ет"}, {"ru", "2", "пр", "ет"},
                       {"ru", "51", "пр", "ет"}, {"ru", "32", "пр", "ет"}}) {
    EXPECT_EQ(inside(c.active, c.key, c.left, c.right)["action"], "keep") << c.left << "|" << c.right;
  }
}

TEST(LayoutFixInsideWord, RussianAndUkrainianLettersSwapWithTheirPair) {
  const Value pairs = {"en-ru", "ru-uk"};
  // Key 31 types і on the Ukrainian layout, but the ы to its left marks the word as Russian, where
  // the same key gives ы.
  const Value answer = inside("uk", "31", "мы", "ло", pairs);
  EXPECT_EQ(answer["text"], "ы");
  EXPECT_EQ(answer["switchTo"], "ru");
  // Russian and Ukrainian must be paired directly; sharing English as a partner is not enough.
  EXPECT_EQ(inside("uk", "31", "мы", "ло", {"en-ru", "en-uk"})["action"], "keep");
}

TEST(LayoutFixInsideWord, MarksJoinOnlyBetweenWordCharacters) {
  using layout_fix::joined_word_script;
  // The apostrophe joins don and t into one Latin word, so в becomes d. Standing alone it makes no
  // word.
  EXPECT_EQ(inside("ru", "32", "don'", "t")["text"], "d");
  EXPECT_EQ(inside("ru", "32", "'", "")["action"], "keep");
  // The result is 0 for Latin text and 2 when no single script can be named: mixed, empty, or with
  // a letter such as é.
  EXPECT_EQ(joined_word_script(U"don'", U"t"), 0);
  EXPECT_EQ(joined_word_script(U"при", U"vet"), 2);
  EXPECT_EQ(joined_word_script(U"", U""), 2);
  EXPECT_EQ(joined_word_script(U"é", U""), 2);
}

TEST(LayoutFixInsideWord, RequestsAsArraysAndRefusals) {
  // The array form gives the members by position: left, right, key, active layout, layouts, pairs,
  // and then an optional list of layouts to skip.
  const Value array = {"пр", "ет", "32", "us", inside_word_layouts, Value{"en-ru"}};
  EXPECT_EQ(call_json(pelko_layout_fix_inside_word, array)["text"], "в");
  // Each request departs from the accepted array in one place, so a refusal can be traced to that
  // element.
  const Value bad[] = {
      {"пр", "ет", "32", "us", inside_word_layouts},                              // pairs missing
      {"пр", "ет", "32x", "us", inside_word_layouts, Value{"en-ru"}},             // key text
      {"пр", "ет", "32", "de", inside_word_layouts, Value{"en-ru"}},              // active not decoded
      {"пр", "ет", "32", "us", inside_word_layouts, Value{"en-en"}},              // not a pair
      {"пр", "ет", "32", "us", inside_word_layouts, Value{"en-ru"}, Value{1}},    // skip layout not a text
      {"пр", "ет", "32", "us", Value::array(), Value{"en-ru"}},       // nothing decodes
  };
  for (const auto& request : bad) EXPECT_FALSE(call(pelko_layout_fix_inside_word, json::write(request))) << json::write(request);
}

}  // namespace
}  // namespace pelko::testing
