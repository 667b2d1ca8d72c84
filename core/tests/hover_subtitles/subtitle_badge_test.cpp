/*
 * Checks which language badge a subtitle line gets and whether subtitles are on after a grant. The
 * badge depends on the script of the text, the order of the candidates and the previous badge, so
 * a change to any of the three can alter the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(SubtitleBadge, LanguageOfALine) {
  struct Case {
    const char* text;
    Value candidates;
    Value previous;
    Value language;
  };
  const char* latin = "This is a long enough line";
  const char* russian = "Это достаточно длинная строка";
  const char* cyrillic_undecided = "Привет всем как дела";
  // With no candidates the previous badge is returned, or null. Otherwise the script decides, and
  // among several candidates of that script the first wins, as bg does before ru. If the script
  // fits no candidate or the text is short, the previous badge stays if it is a candidate; else
  // the first candidate is used. The U+0500 letters lie outside the basic Cyrillic block and get
  // "en" although ru comes first.
  const Case cases[] = {
      {latin, Value::array(), nullptr, nullptr},
      {latin, Value::array(), "de", "de"},
      {russian, {"de"}, nullptr, "de"},
      {latin, {"en", "ru"}, nullptr, "en"},
      {russian, {"en", "ru"}, nullptr, "ru"},
      {russian, {"en", "uk"}, nullptr, "uk"},
      {cyrillic_undecided, {"en", "bg", "ru"}, nullptr, "bg"},
      {latin, {"ru", "uk"}, "uk", "uk"},
      {latin, {"ru", "uk"}, nullptr, "ru"},
      {"  short text  ", {"en", "ru"}, "ru", "ru"},
      {"  short text  ", {"en", "ru"}, "fr", "en"},
      {"\u0500\u0500\u0500\u0500\u0500\u0500\u0500\u0500\u0500\u0500\u0500\u0500", {"ru", "en"}, nullptr, "en"},
  };
  for (const auto& c : cases) {
    Value request = {{"text", c.text}, {"candidates", c.candidates}};
    // A null previous is left out of the request, so these cases test the missing key.
    if (!c.previous.is_null()) request["previous"] = c.previous;
    EXPECT_EQ(call_json(pelko_subtitle_language_badge, request), (Value{{"language", c.language}})) << request.dump();
  }
  const char* refused[] = {R"({"text":"a","candidates":["en",5]})", R"({"text":"a","candidates":[],"previous":1})",
                           R"({"candidates":[]})"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_subtitle_language_badge, request), std::nullopt) << request;
}

TEST(SubtitleBadge, EnabledAfterGrant) {
  // Only an explicit false keeps subtitles off; a missing or null choice turns them on, and a
  // string is refused.
  EXPECT_EQ(call(pelko_subtitles_enabled_after_grant, R"({"userChoice":false})"), R"({"enabled":false})");
  EXPECT_EQ(call(pelko_subtitles_enabled_after_grant, R"({})"), R"({"enabled":true})");
  EXPECT_EQ(call(pelko_subtitles_enabled_after_grant, R"({"userChoice":null})"), R"({"enabled":true})");
  EXPECT_EQ(call(pelko_subtitles_enabled_after_grant, R"({"userChoice":"no"})"), std::nullopt);
}

}  // namespace
}  // namespace pelko::testing
