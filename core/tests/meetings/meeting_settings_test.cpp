/*
 * Checks how meeting settings are read and brought into range. Decoding yields the full record,
 * with defaults for missing or unreadable values, but leaves numbers and names as they were
 * stored. Clamping is a separate call that limits the numbers and trims the name, so a caller that
 * needs usable values depends on both. The constants test fixes the lists of choices and their
 * order.
 */
#include <gtest/gtest.h>

#include "entry_call.h"

namespace pelko::testing {
namespace {

using json::Value;

TEST(MeetingSettings, DecodeGivesTheCanonicalRecord) {
  // Compared as text, so the key order and number forms such as 12.0 are fixed as well as the
  // values.
  const char* defaults =
      R"({"audioFolderBookmark":null,"autostartApplicationIDs":[],"autostartServiceIDs":[],)"
      R"("declinedMeetingIdentities":[],"hasAcknowledgedAutostartConsent":false,"hotkey":null,)"
      R"("lastSummaryDetail":"normal","lastSummaryLanguage":null,"lastSummaryPreset":"standard",)"
      R"("maxPhraseSeconds":12.0,"ownerName":"","savesAudio":false,"silencedApplicationIDs":[],)"
      R"("silencedServiceIDs":[],"vadSilenceSeconds":0.3})";
  // Valid JSON of the wrong kind reads as empty settings, but text that does not parse is refused.
  for (const char* stored : {"{}", "[]", "3"}) EXPECT_EQ(call(pelko_meeting_settings_decode, stored), defaults) << stored;
  EXPECT_FALSE(call(pelko_meeting_settings_decode, "{"));

  const Value decoded = call_json(pelko_meeting_settings_decode,
                                  {{"lastSummaryPreset", "Brief"},
                                   {"lastSummaryDetail", "detailed"},
                                   {"lastSummaryLanguage", "de"},
                                   {"silencedServiceIDs", {"b", "a", "b", "", 3}},
                                   {"savesAudio", 1},
                                   {"hasAcknowledgedAutostartConsent", true},
                                   {"vadSilenceSeconds", 10},
                                   {"ownerName", " Anna "},
                                   {"hotkey", 5},
                                   {"declinedMeetingIdentities", "kept"},
                                   {"unknown", 1}});
  // Preset names match by exact case, so Brief falls back to the default.
  EXPECT_EQ(decoded["lastSummaryPreset"], "standard");
  EXPECT_EQ(decoded["lastSummaryDetail"], "detailed");
  // Any string is kept as the language, even de, which is not among the summaryLanguages listed
  // below.
  EXPECT_EQ(decoded["lastSummaryLanguage"], "de");
  // The ids come back sorted and without repeats. The number is dropped, but the empty string
  // stays.
  EXPECT_EQ(decoded["silencedServiceIDs"], Value({"", "a", "b"}));
  EXPECT_EQ(decoded["savesAudio"], false);
  EXPECT_EQ(decoded["hasAcknowledgedAutostartConsent"], true);
  // 10 is above the upper limit of 3 and is still kept, because limiting is left to the clamp
  // call; the spaces around the owner name stay for the same reason.
  EXPECT_EQ(decoded["vadSilenceSeconds"], 10.0);
  EXPECT_EQ(decoded["ownerName"], " Anna ");
  // The hotkey and the declined identities are passed on whatever their kind.
  EXPECT_EQ(decoded["hotkey"], 5);
  EXPECT_EQ(decoded["declinedMeetingIdentities"], "kept");
  EXPECT_FALSE(decoded.contains("unknown"));
  EXPECT_TRUE(call_json(pelko_meeting_settings_decode, {{"lastSummaryLanguage", 3}})["lastSummaryLanguage"].is_null());
}

TEST(MeetingSettings, ClampBringsNumbersAndNameIntoRange) {
  struct Case {
    Value settings;
    double vad;
    double phrase;
    const char* owner;
  };
  // The rows push each number past both ends: silence is held between 0.2 and 3, phrases between 3
  // and 30. Missing numbers take the defaults 0.3 and 12. Trimming the name also removes a
  // non-breaking space, and a name that is not a string becomes empty.
  const Case cases[] = {
      {{{"vadSilenceSeconds", 10}, {"maxPhraseSeconds", 45}, {"ownerName", " Anna\u00A0"}}, 3.0, 30, "Anna"},
      {{{"vadSilenceSeconds", 0.05}, {"maxPhraseSeconds", 1}, {"ownerName", 5}}, 0.2, 3, ""},
      {Value::object(), 0.3, 12, ""},
  };
  for (const auto& c : cases) {
    const Value clamped = call_json(pelko_meeting_settings_clamp, c.settings);
    EXPECT_EQ(clamped["vadSilenceSeconds"], c.vad) << c.settings;
    EXPECT_EQ(clamped["maxPhraseSeconds"], c.phrase) << c.settings;
    EXPECT_EQ(clamped["ownerName"], c.owner) << c.settings;
  }
  // Clamping keeps keys it does not know, while decoding drops them.
  EXPECT_EQ(call_json(pelko_meeting_settings_clamp, {{"outside", true}})["outside"], true);
  EXPECT_FALSE(call(pelko_meeting_settings_clamp, "[]"));
}

TEST(MeetingSettings, Constants) {
  EXPECT_EQ(call(pelko_meeting_settings_constants, nullptr),
            R"({"detailLevels":["brief","normal","detailed"],"engineModes":["localOnly","appleOnly"],)"
            R"("summaryLanguages":["uk","en","ru"],)"
            R"("summaryPresets":["standard","brief","lecture","essay","topicChapters","followUpEmail"]})");
}

}  // namespace
}  // namespace pelko::testing
