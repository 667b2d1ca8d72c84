/*
 * Checks two JSON entry functions that work on the installed layouts: one sorts keys into classes,
 * the other names the layout to switch to. Key classes compare what one key types in both
 * languages of a pair, and separately list the keys outside the alphabet for layouts that only get
 * typo checks. The partner tests run one fixed set of layouts through different pairs and
 * preferences. Both groups also separate a valid answer from an unreadable request, which gives no
 * answer at all.
 */
#include <gtest/gtest.h>

#include "entry_call.h"
#include "layout_fix_test_layouts.h"

namespace pelko::testing {
namespace {

using json::Value;

// The character on key 30 is variable so that two layouts with the same id can be told apart in
// the answer. The language stays German whatever the id is.
Value german_layout(const char* id, const char* letter) {
  return {{"id", id},
          {"language", "de"},
          {"table", {{"30", letter}, {"31", "ü"}, {"32", "ß"}, {"2", "1"}, {"57", " "}, {"12", "-"}, {"30s", "!"},
                     {"33", "Ä"}}}};
}

TEST(LayoutFixKeyClasses, KeysAreSortedIntoBoundaryAndAmbiguousAcrossThePairLayouts) {
  const Value answer = call_json(pelko_layout_fix_key_classes,
                                 {{"layouts", {english_layout(), russian_layout()}}, {"pairs", {"en-ru"}}});
  // Punctuation against a letter is ambiguous, the grave accent (an apostrophe form) against ё too; ! in both
  // layouts is a boundary; the digit and the letters are word keys; 53 and 99 are typed in one layout only.
  EXPECT_EQ(answer["ambiguous"], (Value{"41", "47", "51", "51s", "52", "52s"}));
  EXPECT_EQ(answer["boundary"], (Value{"2s"}));
  // The request has no lookBack member, so this is the default limit.
  EXPECT_EQ(answer["historyLimit"], 15);
  // The language list does not depend on the request: only English and Russian layouts were sent.
  EXPECT_EQ(answer["typoLanguages"], (Value{"en", "ru", "uk", "de", "es", "fr", "it"}));
  EXPECT_EQ(answer["typoLayouts"], Value::object());
}

TEST(LayoutFixKeyClasses, FullStopAgainstCommaIsABoundary) {
  Value english = english_layout();
  // Key 53 was typed by the Russian layout alone, as a comma. With a full stop on the English side
  // it is punctuation in both, so it becomes a boundary although the characters differ.
  english["table"]["53"] = ".";
  const Value answer =
      call_json(pelko_layout_fix_key_classes, Value::array({Value{english, russian_layout()}, {"en-ru"}}));
  EXPECT_EQ(answer["boundary"], (Value{"2s", "53"}));
}

TEST(LayoutFixKeyClasses, TypoLayoutsListTheKeysOutsideTheirAlphabet) {
  // Two layouts share the id "de", with 7 and a on key 30. An empty pair list leaves both pair
  // classes empty but does not affect typoLayouts.
  const Value answer = call_json(
      pelko_layout_fix_key_classes,
      {{"layouts", {english_layout(), german_layout("de", "7"), german_layout("de", "a"), german_layout("es", "a")}},
       {"pairs", Value::array()}});
  EXPECT_EQ(answer["ambiguous"], Value::array());
  EXPECT_EQ(answer["boundary"], Value::array());
  // Keys 2, 12 and 57 type 1, a hyphen and a space. Key 30 is missing, so the answer for "de"
  // matches the layout that types a there. The shifted 30s is not listed although it types an
  // exclamation mark, and the order is numeric, 2 before 12.
  const Value expected = {{"boundary", {"2", "12", "57"}}};
  EXPECT_EQ(answer["typoLayouts"], (Value{{"de", expected}, {"es", expected}}));
}

TEST(LayoutFixKeyClasses, LookBackGivesTheHistoryLimit) {
  // A half is rounded up, so 2.5 gives 3, and the result is held within 1 to 5. A text or a null
  // falls back to 15.
  const std::pair<Value, int> cases[] = {{2.5, 3}, {0, 1}, {-4, 1}, {9, 5}, {"3", 15}, {nullptr, 15}};
  for (const auto& [look_back, limit] : cases) {
    const Value answer = call_json(pelko_layout_fix_key_classes,
                                   {{"layouts", Value::array()}, {"pairs", Value::array()}, {"lookBack", look_back}});
    EXPECT_EQ(answer["historyLimit"], limit) << look_back;
  }
}

TEST(LayoutFixKeyClasses, UnreadableRequestsAnswerNull) {
  // In order: a pair with an unsupported language, a pair that is no text, layouts that are no
  // array, layouts missing, an array that is too short, cut-off JSON, and text after the end of
  // the JSON.
  for (const char* request : {R"({"layouts":[],"pairs":["en-de"]})", R"({"layouts":[],"pairs":[5]})",
                              R"({"layouts":{},"pairs":[]})", R"({"pairs":[]})", R"([[]])", "{", "{}x"}) {
    EXPECT_FALSE(call(pelko_layout_fix_key_classes, request)) << request;
  }
  EXPECT_FALSE(call(pelko_layout_fix_key_classes, nullptr));
  // A lone \xC3 begins a two-byte UTF-8 sequence that is not finished, so the text is invalid.
  EXPECT_FALSE(call(pelko_layout_fix_key_classes, "{\"pairs\":[\"\xC3\"],\"layouts\":[]}"));
}

TEST(LayoutFixPartnerLayout, PartnerFollowsPairsAndPreferences) {
  struct Case {
    const char* name;
    Value request;
    Value partner;
  };
  // Two English layouts make the first one distinguishable from the host's choice. The id "ua"
  // differs from its language uk, which shows that pairs are matched by language while the answer
  // gives the id. Empty tables suffice, as no key is looked at.
  const Value layouts = {english_layout("us"), english_layout("us2"), russian_layout("ru"),
                         {{"id", "ua"}, {"language", "uk"}, {"table", Value::object()}},
                         {{"id", "de"}, {"language", "de"}, {"table", Value::object()}}};
  const Case cases[] = {
      {"ru-uk alone gives a Russian layout no partner", {{"active", "ru"}, {"pairs", {"ru-uk"}}}, nullptr},
      {"the first English layout", {{"active", "ru"}, {"pairs", {"en-ru"}}}, "us"},
      {"the host's Latin layout", {{"active", "ru"}, {"pairs", {"en-ru"}}, {"asciiCapableLayoutId", "us2"}}, "us2"},
      {"a Latin id naming a Russian layout", {{"active", "ru"}, {"pairs", {"en-ru"}}, {"asciiCapableLayoutId", "ru"}},
       "us"},
      {"a Latin id not installed", {{"active", "ru"}, {"pairs", {"en-ru"}}, {"asciiCapableLayoutId", "zz"}}, "us"},
      {"English takes the first partner pair", {{"active", "us"}, {"pairs", {"en-uk", "en-ru"}}}, "ua"},
      {"the preferred Cyrillic layout", {{"active", "us"}, {"pairs", {"en-uk", "en-ru"}}, {"preferredCyrillic", "ru"}},
       "ru"},
      {"a preferred layout outside the pairs", {{"active", "us"}, {"pairs", {"en-uk"}}, {"preferredCyrillic", "ru"}},
       "ua"},
      {"an active id not installed", {{"active", "zz"}, {"pairs", {"en-ru"}}}, nullptr},
      {"a German active layout", {{"active", "de"}, {"pairs", {"en-ru"}}}, nullptr},
  };
  // Each case is copied because the shared layouts are added to its request.
  for (auto c : cases) {
    c.request["layouts"] = layouts;
    EXPECT_EQ(call_json(pelko_layout_fix_partner_layout, c.request), (Value{{"partner", c.partner}})) << c.name;
  }
  // By position: active layout, layouts, pairs, preferred Cyrillic layout, the host's Latin
  // layout. A null leaves the preference unset.
  EXPECT_EQ(call_json(pelko_layout_fix_partner_layout, Value::array({"ru", layouts, {"en-ru"}, nullptr, "us2"})),
            (Value{{"partner", "us2"}}));
  // These give no answer at all, unlike a valid request without a partner, which answers with a
  // null partner.
  for (const char* request : {R"({"active":"ru","layouts":[]})", R"({"active":"ru","layouts":[],"pairs":"en-ru"})",
                              R"(["ru",[]])", R"({"active":"ru","layouts":[],"pairs":[],"preferredCyrillic":5})"}) {
    EXPECT_FALSE(call(pelko_layout_fix_partner_layout, request)) << request;
  }
}

}  // namespace
}  // namespace pelko::testing
