/*
 * Checks how DictationSettingsAnswers turns the JSON of the settings and of the subtitle look into
 * answers for dictation, and what it answers when a value is missing, null, of the wrong type or
 * unreadable. Texts are mostly fed in through its replaceable functions, such as Settings and
 * Look; one test goes through the look's real store instead. The last test passes such answers to
 * DictationTerms and checks which terms apply and how they change a text.
 */
#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/LiveLatency.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Shell/Dictation/DictationSettingsAnswers.h"
#include "Shell/Dictation/DictationTerms.h"
#include "test_files.h"

namespace {

// Keeps its own copy of the text, so the answers can be returned and used freely. The other
// functions, such as Look, keep their defaults unless the caller replaces them.
DictationSettingsAnswers With(const char* settings) {
  DictationSettingsAnswers answers;
  answers.Settings = [text = QString::fromUtf8(settings)] { return text; };
  return answers;
}

TEST(DictationSettingsAnswers, StoredValuesAndTheirDefaults) {
  const DictationSettingsAnswers stored = With(
      R"({"vadSilenceThresholdSeconds": 1.25, "pasteDelayMilliseconds": 40, "playbackAttenuationPercent": 30,
          "repairsRecognisedText": false})");
  EXPECT_DOUBLE_EQ(stored.Silence(), 1.25);
  EXPECT_EQ(stored.PasteDelay(), 40);
  EXPECT_EQ(stored.Attenuation(), 30);
  EXPECT_FALSE(stored.ImprovesDictation());
  // The settings above name no ceiling; 8 seconds is the answer when recognition is not live.
  EXPECT_DOUBLE_EQ(stored.Ceiling(), 8);
  EXPECT_EQ(stored.PanelPause(), std::nullopt);
  // A flag the core wrote as unset reads as absent.
  EXPECT_EQ(With(R"({"repairsRecognisedText": null})").DictationFlag(QStringLiteral("repairsRecognisedText")), std::nullopt);

  // Unreadable settings: nothing lowered, no delay, terms repaired, the core's silence.
  const DictationSettingsAnswers unreadable = With("not json");
  EXPECT_EQ(unreadable.PasteDelay(), 0);
  EXPECT_EQ(unreadable.Attenuation(), 0);
  EXPECT_TRUE(unreadable.ImprovesDictation());
  // The flag itself reads as absent, while ImprovesDictation above turns that absence into true.
  EXPECT_EQ(unreadable.DictationFlag(QStringLiteral("repairsRecognisedText")), std::nullopt);
  // The number belongs to the core, so the test asks only that there is some silence.
  EXPECT_GT(unreadable.Silence(), 0);
  EXPECT_EQ(unreadable.StartSoundLength().count(), 0);
}

TEST(DictationSettingsAnswers, LiveRecognitionFollowsTheSubtitleLatencyWithinTheCeiling) {
  DictationSettingsAnswers live = With(R"({"vadSilenceThresholdSeconds": 1.25})");
  live.LiveRecognition = [] { return true; };
  const LiveLatency::Pair latency = LiveLatency::Defaults();
  // The stored 1.25 is passed over while recognition is live. The ceiling below is the smaller of
  // two values: a longest phrase of 6 seconds would give 6, one of 12 would give 8.
  EXPECT_DOUBLE_EQ(live.Silence(), latency.SilenceSeconds);
  EXPECT_DOUBLE_EQ(live.Ceiling(), std::min(latency.MaxPhraseSeconds, 8.0));
}

TEST(DictationSettingsAnswers, SpokenPunctuationCommands) {
  // A number where the commands should be is refused: ApplyVoiceCommands throws, while
  // HoldVoiceCommands hands the text back unchanged, so the dictated words are not lost.
  const DictationSettingsAnswers refused = With(R"({"voiceCommands": 5})");
  EXPECT_ANY_THROW(refused.ApplyVoiceCommands(QStringLiteral("hello")));
  EXPECT_EQ(refused.HoldVoiceCommands(QStringLiteral("hello")), QStringLiteral("hello"));
  EXPECT_FALSE(With("{}").HoldVoiceCommands(QStringLiteral("hello")).isEmpty());
}

TEST(DictationSettingsAnswers, TermPresetAndLanguageFromTheSubtitleLook) {
  struct Case {
    const char* look;
    std::optional<QString> preset;
    bool general;
    const char* language;
  };
  // In the first row the empty language is skipped, so the answer is "de", the first one filled
  // in. An empty or null preset counts as none, a missing general-terms flag as true, and
  // languages that are an empty list or no list at all give way to the interface language.
  const Case cases[] = {
      {R"({"termPresetID": "medicine", "includesGeneralTerms": false, "sourceLanguages": ["", "de", "en"]})",
       QStringLiteral("medicine"), false, "de"},
      {R"({"termPresetID": "", "sourceLanguages": []})", std::nullopt, true, "fi"},
      {R"({"termPresetID": null, "includesGeneralTerms": true, "sourceLanguages": "de"})", std::nullopt, true, "fi"},
      {"not json", std::nullopt, true, "fi"},
      {nullptr, std::nullopt, true, "fi"},  // the look cannot be read at all
  };
  for (const Case& c : cases) {
    DictationSettingsAnswers answers = With("{}");
    answers.Look = [look = c.look]() -> QString {
      if (look == nullptr) throw std::runtime_error("unreadable");
      return QString::fromUtf8(look);
    };
    // No look above mentions "fi", so this answer can come only from the fallback.
    answers.InterfaceLanguage = [] { return QStringLiteral("fi"); };
    const char* name = c.look ? c.look : "unreadable";
    EXPECT_EQ(answers.termPreset(), c.preset) << name;
    EXPECT_EQ(answers.includesGeneral(), c.general) << name;
    EXPECT_EQ(answers.TermLanguage(), QString::fromLatin1(c.language)) << name;
  }
}

TEST(DictationSettingsAnswers, TheLookComesFromItsStore) {
  const QString path = AppFolders::InRoot(QStringLiteral("subtitles.json"));
  QFile::remove(path);
  SubtitleAppearanceStore store;
  // Starts from the store's own text and changes three keys, so the rest of the look stays as the
  // store wrote it.
  nlohmann::json look = nlohmann::json::parse(store.Load().toStdString());
  look["termPresetID"] = "legal";
  look["includesGeneralTerms"] = false;
  look["sourceLanguages"] = {"ru"};
  store.Save(QString::fromStdString(look.dump()));
  DictationSettingsAnswers answers = With("{}");
  EXPECT_EQ(answers.termPreset(), QStringLiteral("legal"));
  EXPECT_FALSE(answers.includesGeneral());
  EXPECT_EQ(answers.TermLanguage(), QStringLiteral("ru"));

  // A damaged file is set aside and the plain look applies: no preset, the general terms too.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[1,");
  file.close();
  // The same answers object now replies differently, so the look is read when a question is asked
  // and not kept from before.
  EXPECT_EQ(answers.termPreset(), std::nullopt);
  EXPECT_TRUE(answers.includesGeneral());
  EXPECT_FALSE(answers.TermLanguage().isEmpty());
  QFile::remove(path);
  // The damaged file was set aside under this name; it is removed so that it does not stay behind
  // in the folder.
  QFile::remove(path + QStringLiteral(".broken"));
}

// Dictation takes the terms of the preset, term language and general-terms choice in force.
TEST(DictationTerms, TheChosenPresetsTermsApplyInTheTermLanguage) {
  const QString file = AppFolders::InRoot(QStringLiteral("term-presets/dictation-terms-dev.json"));
  // The id matches both the file's name and the termPresetID below. The empty language list does
  // not keep the preset from applying to "ru".
  WriteBytes(file, R"({"id":"dictation-terms-dev","name":"Dev","languages":[],"terms":[{"text":"Kotlin","heard":["котлин"]}]})");
  DictationSettingsAnswers chosen =
      With(R"({"termPresetID":"dictation-terms-dev","includesGeneralTerms":false,"sourceLanguages":["ru"]})");
  // The preset, the general-terms choice and the languages are read from the look, so the same
  // JSON has to serve there as well.
  chosen.Look = chosen.Settings;
  EXPECT_NE(DictationTerms::ActiveTermsOf(chosen).dump().find("Kotlin"), std::string::npos);
  EXPECT_EQ(DictationTerms::SubstitutedTermsOf(QStringLiteral("пишу на котлин"), chosen), QStringLiteral("пишу на Kotlin"));
  EXPECT_EQ(DictationTerms::SubstitutedTermsOf(QString(), chosen), QString());
  DictationSettingsAnswers none = With(R"({"includesGeneralTerms":false,"sourceLanguages":["ru"]})");
  none.Look = none.Settings;
  // With no preset and the general terms off there is nothing to apply, and the result is an empty
  // array, not null.
  EXPECT_EQ(DictationTerms::ActiveTermsOf(none), nlohmann::json::array());
  QFile::remove(file);
}

}  // namespace
