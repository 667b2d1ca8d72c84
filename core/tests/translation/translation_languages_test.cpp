/*
 * Checks that the list of target languages, the style target, the subtitle target and the hover
 * direction stay consistent when the selection is edited. Each request names an action and the
 * present selection, and the answer is the whole selection again, with every end fitted to the
 * list. A second entry, tested at the end, fits a single direction to a given list. The first
 * table compares parsed values, so key order matters only in the direction table.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

Value languages_json(const std::string& text) { return *json::parse(text); }

// Serves for both requests and expected answers. As an expected answer the targets must stand in
// the order the entry writes, since {"ru", "en"} comes back as {"en", "ru"}.
Value style(std::initializer_list<const char*> targets, const char* target) {
  return {{"preset", "none"}, {"target", target}, {"targets", Value(targets)}};
}

Value direction(const char* from, const char* to) { return {{"from", from}, {"to", to}}; }

// Aligning fits the settings to the list: a subtitle target "de" outside of "en" and "ru" becomes
// "en", the first entry. Migrating goes the other way and widens the list, so "en" with "de" and
// "fr" in use becomes "en", "de", "fr". Settings left out of the selection are filled with the
// first language as well.
TEST(TranslationLanguagesApply, ActionsKeepTheThreeSettingsTogether) {
  // Removing a language moves whatever pointed at it to the first one left, and the last language
  // cannot be removed. A fresh start joins the interface language to "en" if it is supported;
  // without interfaceDefaults the old settings are kept where they fit, so ru→de becomes ru→en. A
  // broken style still yields its readable languages: 5 is dropped from the targets, and an
  // unreadable preset becomes "none".
  const struct {
    const char* name;
    Value request;
    Value answer;
  } cases[] = {
      {"align fits the subtitle target",
       {{"action", "align"},
        {"selection", {{"style", style({"ru", "en"}, "ru")}, {"subtitleTarget", "de"}, {"hoverDirection", direction("en", "ru")}}}},
       {{"style", style({"en", "ru"}, "ru")}, {"subtitleTarget", "en"}, {"hoverDirection", direction("en", "ru")}}},
      {"migrate takes in every language in use",
       {{"action", "migrate"},
        {"selection", {{"style", style({"en"}, "en")}, {"subtitleTarget", "de"}, {"hoverDirection", direction("fr", "en")}}}},
       {{"style", style({"en", "de", "fr"}, "en")}, {"subtitleTarget", "de"}, {"hoverDirection", direction("fr", "en")}}},
      {"add", {{"action", "add"}, {"language", "ja"}, {"selection", {{"style", style({"en", "ru"}, "ru")}}}},
       {{"style", style({"en", "ru", "ja"}, "ru")}, {"subtitleTarget", "en"}, {"hoverDirection", direction("en", "en")}}},
      {"add a language already there", {{"action", "add"}, {"language", "ru"}, {"selection", {{"style", style({"en", "ru"}, "en")}}}},
       {{"style", style({"en", "ru"}, "en")}, {"subtitleTarget", "en"}, {"hoverDirection", direction("en", "en")}}},
      {"remove", {{"action", "remove"}, {"language", "ru"}, {"selection", {{"style", style({"en", "ru"}, "ru")}, {"subtitleTarget", "ru"}}}},
       {{"style", style({"en"}, "en")}, {"subtitleTarget", "en"}, {"hoverDirection", direction("en", "en")}}},
      {"remove the last language", {{"action", "remove"}, {"language", "en"}, {"selection", {{"style", style({"en"}, "en")}}}},
       {{"style", style({"en"}, "en")}, {"subtitleTarget", "en"}, {"hoverDirection", direction("en", "en")}}},
      {"fresh with interface defaults",
       {{"action", "fresh"}, {"interfaceLanguage", "ru"}, {"interfaceDefaults", true}, {"selection", Value::object()}},
       {{"style", style({"en", "ru"}, "en")}, {"subtitleTarget", "ru"}, {"hoverDirection", direction("en", "ru")}}},
      {"fresh with an unsupported interface language",
       {{"action", "fresh"}, {"interfaceLanguage", "sw"}, {"interfaceDefaults", true}, {"selection", Value::object()}},
       {{"style", style({"en"}, "en")}, {"subtitleTarget", "en"}, {"hoverDirection", direction("en", "en")}}},
      {"fresh only fits without defaults",
       {{"action", "fresh"}, {"interfaceLanguage", "ru"}, {"selection", {{"subtitleTarget", "ru"}, {"hoverDirection", direction("ru", "de")}}}},
       {{"style", style({"en", "ru"}, "en")}, {"subtitleTarget", "ru"}, {"hoverDirection", direction("ru", "en")}}},
      {"raw targets win over a broken list",
       {{"action", "align"}, {"selection", {{"style", languages_json(R"({"targets":["de",5],"target":"de"})")}}}},
       {{"style", style({"de"}, "de")}, {"subtitleTarget", "de"}, {"hoverDirection", direction("de", "de")}}},
      {"an undecodable style keeps its languages",
       {{"action", "align"}, {"selection", {{"style", languages_json(R"({"preset":5,"targets":["ru","uk"],"target":"uk"})")}}}},
       {{"style", style({"ru", "uk"}, "uk")}, {"subtitleTarget", "ru"}, {"hoverDirection", direction("ru", "ru")}}},
  };
  // The whole answer is compared, so a row also fails when an action changes a setting it should
  // leave alone.
  for (const auto& c : cases) EXPECT_EQ(call_json(pelko_translation_languages_apply, c.request), c.answer) << c.name;
}

// The language to add must be a supported code in its exact case, so "EN" and "sr" are refused. An
// unsupported interface language is tolerated in the table above, but here a missing one or one
// that is no string is not.
TEST(TranslationLanguagesApply, RefusesBadActions) {
  for (const char* request : {R"({"action":"add","language":"EN","selection":{}})", R"({"action":"add","language":"sr","selection":{}})",
                              R"({"action":"remove","selection":{}})", R"({"action":"fresh","selection":{}})",
                              R"({"action":"fresh","interfaceLanguage":1,"selection":{}})", R"({"action":"Align","selection":{}})",
                              R"({"action":"align","selection":[]})", R"({"action":"align"})", R"({"selection":{}})"}) {
    EXPECT_EQ(call(pelko_translation_languages_apply, request), std::nullopt) << request;
  }
}

// Each end is fitted on its own: with "ru" and "de" the start "en" becomes "ru", the first entry,
// while "de" stays. Both ends may therefore become the same language.
TEST(TranslationLanguagesDirection, FitsEachEnd) {
  // An empty list falls back to "en". Unknown codes and values that are not strings are skipped,
  // and a missing end is filled like one that does not fit. The direction must still be an object
  // and the languages a list.
  const struct {
    const char* request;
    std::optional<std::string> answer;
  } cases[] = {
      {R"({"direction":{"from":"en","to":"de"},"languages":["ru","de"]})", R"({"from":"ru","to":"de"})"},
      {R"({"direction":{"from":"en","to":"de"},"languages":[]})", R"({"from":"en","to":"en"})"},
      {R"({"direction":{"to":"ja"},"languages":["ja","xx",3]})", R"({"from":"ja","to":"ja"})"},
      {R"({"direction":null,"languages":[]})", std::nullopt},
      {R"({"direction":{},"languages":{}})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(call(pelko_translation_languages_direction, c.request), c.answer) << c.request;
}

}  // namespace
}  // namespace pelko::testing
