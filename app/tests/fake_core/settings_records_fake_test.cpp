// The settings-record wrappers over a core that answers what each case sets: the program's own
// default for the secretary pause control, pass-through texts, and which answer shapes fail.
#include <gtest/gtest.h>

#include <functional>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "fake_core/fake_core_control.h"

namespace {

using namespace Qt::StringLiterals;

TEST(SettingsRecordsOverFake, DictationRecordAndChoices) {
  // The core says true and the program's own default must win, so the expected text has false. In
  // the second answer the field is absent and must be added, not merely overwritten.
  SetFakeAnswer("pelko_dictation_settings_default", R"({"showsSecretaryPauseControl":true,"sound":"a"})");
  EXPECT_EQ(CoreBridge::DictationSettingsDefault(), uR"({"showsSecretaryPauseControl":false,"sound":"a"})"_s);
  SetFakeAnswer("pelko_dictation_settings_default", R"({"sound":"a"})");
  EXPECT_EQ(CoreBridge::DictationSettingsDefault(), uR"({"showsSecretaryPauseControl":false,"sound":"a"})"_s);

  // With no answer from the core, the refusal has to end with the stored text exactly as it was
  // passed, space included.
  SetFakeAnswer("pelko_dictation_settings_decode", std::nullopt);
  EXPECT_TRUE(RefusalOf([] { CoreBridge::DictationSettingsDecode(uR"({"bad": 1})"_s); }).endsWith(uR"({"bad": 1})"_s));
  // The answer is parsed and written anew, which sorts the keys and drops the spaces. Code that
  // compares stored texts must expect this form.
  SetFakeAnswer("pelko_dictation_settings_decode", R"({"b":1, "a":2})");
  EXPECT_EQ(CoreBridge::DictationSettingsDecode(u"{}"_s), uR"({"a":2,"b":1})"_s) << "written again, compact";
  EXPECT_EQ(FakeLastRequest("pelko_dictation_settings_decode"), "{}") << "the stored text goes as it is";

  // The dictation choices are all there; the HUD's lack "hudMaximumWidth".
  SetFakeAnswer("pelko_dictation_settings_choices",
                R"({"sounds":["pop",null],"minimumPasteDelayMilliseconds":0,"maximumPasteDelayMilliseconds":500,)"
                R"("minimumVadSilenceSeconds":0.3,"maximumVadSilenceSeconds":3,"vadSilenceStepSeconds":0.1,)"
                R"("hudPauseMaximumSeconds":10,"hudDraftPresentations":["chips"],"hudLevelStyles":["bars"],)"
                R"("minimumHUDScale":0.8,"maximumHUDScale":1.5,"hudScaleStep":0.1,"minimumHUDRadarGlow":0,)"
                R"("maximumHUDRadarGlow":1,"hudRadarGlowStep":0.1})");
  // This wrapper reads only its own fields from the shared answer, so the gap in the HUD part does
  // not hurt it. The null sound is dropped.
  EXPECT_EQ(CoreBridge::DictationSettingsChoices(),
            (CoreBridge::DictationSettingsChoicesRecord{{u"pop"_s}, 0, 500, 0.3, 3, 0.1, 10}));
  // The same answer fails here because this wrapper does need "hudMaximumWidth".
  EXPECT_EQ(RefusalOf([] { CoreBridge::DictationHudAppearanceChoices(); }),
            u"В ответе pelko_dictation_settings_choices нет поля «hudMaximumWidth»"_s);
}

TEST(SettingsRecordsOverFake, HoverStyleAndMeetingAnswers) {
  // Unlike the dictation record, the hover answer is not parsed and rewritten: its spaces and
  // final line break survive.
  SetFakeAnswer("pelko_hover_settings_decode", "{ \"settle\" : 1 }\n");
  EXPECT_EQ(CoreBridge::HoverSettingsDecode(u"{}"_s), u"{ \"settle\" : 1 }\n"_s) << "byte for byte";
  // Missing limits are not a refusal here; both read as 0.
  SetFakeAnswer("pelko_hover_settings_limits", "{}");
  EXPECT_EQ(CoreBridge::HoverSettingsLimits(), (CoreBridge::HoverSettleLimitsRecord{0, 0}));

  SetFakeAnswer("pelko_translation_style_encode", R"({"b":1, "a":2})");
  EXPECT_EQ(CoreBridge::TranslationStyleEncode(uR"({"b": 1})"_s), uR"({"a":2,"b":1})"_s);
  // The space is still there, so the request goes out untouched and only the answer is rewritten.
  EXPECT_EQ(FakeLastRequest("pelko_translation_style_encode"), R"({"b": 1})");
  SetFakeAnswer("pelko_translation_style_encode", std::nullopt);
  EXPECT_TRUE(RefusalOf([] { CoreBridge::TranslationStyleEncode(u"[1]"_s); }).endsWith(u"[1]"_s));

  SetFakeAnswer("pelko_translation_style_default_targets", R"(["en","ru"])");
  EXPECT_EQ(CoreBridge::DefaultTranslationTargets(u"ru"_s), (QStringList{u"en"_s, u"ru"_s}));
  // The language is sent as a JSON string, so the quotes are part of the request.
  EXPECT_EQ(FakeLastRequest("pelko_translation_style_default_targets"), R"("ru")");
  // The answer must be a bare array. The same list wrapped in an object is refused.
  SetFakeAnswer("pelko_translation_style_default_targets", R"({"targets":["en"]})");
  EXPECT_THROW(CoreBridge::DefaultTranslationTargets(u"ru"_s), CoreRefusedException);

  SetFakeAnswer("pelko_meeting_settings_constants",
                R"({"summaryPresets":["standard"],"detailLevels":["normal"],"summaryLanguages":["en"]})");
  // The whole record needs "engineModes", yet SummaryLanguages below succeeds on the same answer
  // because it looks only at its own list.
  EXPECT_EQ(RefusalOf([] { CoreBridge::MeetingSettingsConstants(); }),
            u"В ответе pelko_meeting_settings_constants нет поля «engineModes»"_s);
  EXPECT_EQ(CoreBridge::SummaryLanguages(), QStringList{u"en"_s});
}

}  // namespace
