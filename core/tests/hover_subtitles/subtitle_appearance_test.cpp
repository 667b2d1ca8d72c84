/*
 * Takes the subtitle appearance record through default, decode, clamp and encode. Decode is
 * lenient with missing values and unknown choices, but refuses several wrong types. Clamp brings
 * numbers and language lists into range and passes on some things it does not know, which encode
 * then drops or replaces by defaults. Each table case looks at a single key, so the rest of the
 * record is checked only where whole records are compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

// For input that must be accepted, since call_json fails the test on a null answer; the refused
// requests use call.
Value decoded(const Value& stored) { return call_json(pelko_subtitle_appearance_decode, stored); }

TEST(SubtitleAppearance, DefaultAndLimits) {
  // The text comparison also fixes the number format: a size is written 20.0, whereas the limits
  // below have plain integers such as 96.
  EXPECT_EQ(call(pelko_subtitle_appearance_default, nullptr),
            R"({"autoCleanup":false,"backgroundOpacity":0.55,)"
            R"("englishFont":{"color":{"alpha":1.0,"blue":0.4,"green":0.85,"red":1.0},"familyName":"","size":20.0},)"
            R"("frame":null,"includesGeneralTerms":true,"languageMode":"russian","lastSelectedSource":null,)"
            R"("liveTextMeetingsSubtitles":true,"maxPhraseSeconds":12.0,"parakeetLanguage":null,)"
            R"("russianFont":{"color":{"alpha":1.0,"blue":1.0,"green":1.0,"red":1.0},"familyName":"","size":26.0},)"
            R"("sourceLanguages":["en","ru"],"termPresetID":null,"translationTarget":"ru","vadSilenceSeconds":0.3})");
  // The clamp cases further down land on these bounds: frame 320 by 96, pause 0.2, phrase 30 and
  // font size 96.
  EXPECT_EQ(call(pelko_subtitle_limits, nullptr),
            R"({"defaultLanguageMode":"russian","languageModes":["english","russian","both"],)"
            R"("languageModesWithoutTranslation":["english"],"maximumFontSize":96,"maximumMaxPhraseSeconds":30,)"
            R"("maximumVadSilenceSeconds":3,"minimumFontSize":10,"minimumFrameHeight":96,"minimumFrameWidth":320,)"
            R"("minimumMaxPhraseSeconds":3,"minimumVadSilenceSeconds":0.2})");
}

TEST(SubtitleAppearance, Decode) {
  const Value defaults = call_json(pelko_subtitle_appearance_default, Value());
  // An empty object must decode to the full default record, which is what allows encode to leave
  // keys out.
  EXPECT_EQ(decoded(Value::object()), defaults);
  struct Case {
    Value stored;
    const char* key;
    Value value;
  };
  // An unknown languageMode falls back, and an opacity of 7 is kept, as clamping is a separate
  // step. Unknown language codes are dropped but duplicates stay. If sourceLanguages holds a
  // non-string, the whole list is set aside and extraLiveLanguages is added to en and ru, in a
  // fixed order: ja, de becomes de, ja. A source naming two kinds at once becomes null, and a
  // stored false for liveTextMeetingsSubtitles turns into true.
  const Case cases[] = {
      {{{"languageMode", "French"}}, "languageMode", "russian"},
      {{{"englishFont", nullptr}}, "englishFont", defaults["englishFont"]},
      {{{"russianFont", {{"familyName", "A"}, {"size", 30}, {"color", {{"red", 0}, {"green", 0}, {"blue", 0}, {"alpha", 1}}}, {"x", 1}}}},
       "russianFont",
       {{"familyName", "A"}, {"size", 30.0}, {"color", {{"red", 0.0}, {"green", 0.0}, {"blue", 0.0}, {"alpha", 1.0}}}}},
      {{{"backgroundOpacity", 7}}, "backgroundOpacity", 7.0},
      {{{"sourceLanguages", {"fr", "xx", "fr"}}}, "sourceLanguages", {"fr", "fr"}},
      {{{"sourceLanguages", {"fr", 1}}, {"extraLiveLanguages", {"uk"}}}, "sourceLanguages", {"en", "ru", "uk"}},
      {{{"extraLiveLanguages", {"ja", "de", "en", "xx"}}}, "sourceLanguages", {"en", "ru", "de", "ja"}},
      {{{"parakeetLanguage", "xx"}}, "parakeetLanguage", nullptr},
      {{{"parakeetLanguage", "uk"}}, "parakeetLanguage", "uk"},
      {{{"lastSelectedSource", {{"application", {{"name", "Player"}}}, {"inputDevice", {{"name", "n"}, {"uid", "u"}}}}}},
       "lastSelectedSource", nullptr},
      {{{"lastSelectedSource", {{"inputDevice", {{"name", "n"}, {"uid", "u"}, {"x", 1}}}}}},
       "lastSelectedSource", {{"inputDevice", {{"name", "n"}, {"uid", "u"}}}}},
      {{{"liveTextMeetingsSubtitles", false}}, "liveTextMeetingsSubtitles", true},
      {{{"translationTarget", "xx"}}, "translationTarget", "ru"},
      {{{"termPresetID", 5}}, "termPresetID", nullptr},
      {{{"frame", {{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}, {"z", 0}}}}, "frame",
       {{"x", 1.0}, {"y", 2.0}, {"width", 3.0}, {"height", 4.0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.stored)[c.key], c.value) << c.stored.dump();
  // These are wrong types or incomplete nested objects; compare "French", which has the right type
  // and only falls back.
  const char* refused[] = {R"({"languageMode":3})", R"({"englishFont":{"familyName":"","size":1}})",
                           R"({"liveTextMeetingsSubtitles":"yes"})", R"({"frame":{"x":1,"y":1,"width":1}})",
                           R"({"vadSilenceSeconds":"1"})", R"({"includesGeneralTerms":1})", R"([])"};
  for (const char* request : refused) EXPECT_EQ(call(pelko_subtitle_appearance_decode, request), std::nullopt) << request;
}

TEST(SubtitleAppearance, ClampAndEncode) {
  const Value defaults = call_json(pelko_subtitle_appearance_default, Value());
  // Copies the defaults before changing them, so they stay intact for the comparison at the end of
  // the test.
  auto with = [&defaults](std::initializer_list<std::pair<const char*, Value>> changes) {
    Value record = defaults;
    for (const auto& [key, value] : changes) record[key] = value;
    return record;
  };
  struct Case {
    Value record;
    const char* key;
    Value value;
  };
  // Neither uk nor sl survives as a source language. The emptied list goes back to en, ru, but
  // stays empty when parakeetLanguage is "sl". Duplicates and non-strings are removed and the
  // order is fixed. Small frames grow while x and y stay, and a value that is not a number, such
  // as "long", passes through.
  const Case cases[] = {
      {with({{"backgroundOpacity", 7}}), "backgroundOpacity", 1.0},
      {with({{"sourceLanguages", {"uk", "sl"}}}), "sourceLanguages", {"en", "ru"}},
      {with({{"sourceLanguages", {"uk", "sl"}}, {"parakeetLanguage", "sl"}}), "sourceLanguages", Value::array()},
      {with({{"sourceLanguages", {"zh-Hant", "en", "en", 3}}}), "sourceLanguages", {"en", "zh-Hant"}},
      {with({{"parakeetLanguage", "en"}}), "parakeetLanguage", nullptr},
      {with({{"frame", {{"x", 5}, {"y", 5}, {"width", 100}, {"height", 40}}}}), "frame",
       {{"x", 5}, {"y", 5}, {"width", 320.0}, {"height", 96.0}}},
      {with({{"vadSilenceSeconds", 0.05}}), "vadSilenceSeconds", 0.2},
      {with({{"maxPhraseSeconds", 45}}), "maxPhraseSeconds", 30.0},
      {with({{"maxPhraseSeconds", "long"}}), "maxPhraseSeconds", "long"},
      {with({{"unknown", 1}}), "unknown", 1},
      {with({{"liveTextMeetingsSubtitles", nullptr}}), "liveTextMeetingsSubtitles", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_json(pelko_subtitle_appearance_clamp, c.record)[c.key], c.value) << c.key << " " << c.record[c.key].dump();
  }
  // A font with only a size is accepted; the size is cut from 200 to 96 and the missing parts are
  // not filled in.
  EXPECT_EQ(call_json(pelko_subtitle_appearance_clamp, with({{"englishFont", {{"size", 200}}}}))["englishFont"], (Value{{"size", 96.0}}));
  Value no_height = with({{"frame", {{"x", 5}, {"y", 5}, {"width", 100}}}});
  Value no_sources = defaults;
  no_sources.erase("sourceLanguages");
  for (const Value& record : {no_height, no_sources, with({{"russianFont", nullptr}})}) {
    EXPECT_EQ(call(pelko_subtitle_appearance_clamp, json::write(record)), std::nullopt) << record.dump();
    // Clamp refuses all three records, but encode refuses only the one without sourceLanguages, so
    // the expected result is true for that record alone.
    EXPECT_EQ(call(pelko_subtitle_appearance_encode, json::write(record)) == std::nullopt, record == no_sources);
  }

  // Encode drops unknown keys, leaves out the null frame and replaces the mistyped flag by its
  // default. Decoding the result must therefore give the defaults again.
  const Value stored = call_json(pelko_subtitle_appearance_encode, with({{"unknown", 1}, {"includesGeneralTerms", "no"}}));
  EXPECT_FALSE(stored.contains("unknown"));
  EXPECT_FALSE(stored.contains("frame"));
  EXPECT_EQ(stored["includesGeneralTerms"], true);
  EXPECT_EQ(decoded(stored), defaults);
  EXPECT_EQ(call_json(pelko_subtitle_appearance_encode, with({{"termPresetID", "p"}, {"vadSilenceSeconds", "x"}}))["vadSilenceSeconds"], 0.3);
}

}  // namespace
}  // namespace pelko::testing
