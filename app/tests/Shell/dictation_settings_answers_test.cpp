#include "Foundation/LiveLatency.h"
#include "Shell/DictationSettingsAnswers.h"

namespace {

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
  EXPECT_DOUBLE_EQ(stored.Ceiling(), 8);
  EXPECT_EQ(stored.PanelPause(), std::nullopt);

  // Unreadable settings: nothing lowered, no delay, terms repaired, the core's silence.
  const DictationSettingsAnswers unreadable = With("not json");
  EXPECT_EQ(unreadable.PasteDelay(), 0);
  EXPECT_EQ(unreadable.Attenuation(), 0);
  EXPECT_TRUE(unreadable.ImprovesDictation());
  EXPECT_EQ(unreadable.DictationFlag(QStringLiteral("repairsRecognisedText")), std::nullopt);
  EXPECT_GT(unreadable.Silence(), 0);
  EXPECT_EQ(unreadable.StartSoundLength().count(), 0);
}

TEST(DictationSettingsAnswers, LiveRecognitionFollowsTheSubtitleLatencyWithinTheCeiling) {
  DictationSettingsAnswers live = With(R"({"vadSilenceThresholdSeconds": 1.25})");
  live.LiveRecognition = [] { return true; };
  const LiveLatency::Pair latency = LiveLatency::Defaults();
  EXPECT_DOUBLE_EQ(live.Silence(), latency.SilenceSeconds);
  EXPECT_DOUBLE_EQ(live.Ceiling(), std::min(latency.MaxPhraseSeconds, 8.0));
}

TEST(DictationSettingsAnswers, SpokenPunctuationCommands) {
  const DictationSettingsAnswers refused = With(R"({"voiceCommands": 5})");
  EXPECT_ANY_THROW(refused.ApplyVoiceCommands(QStringLiteral("hello")));
  EXPECT_EQ(refused.HoldVoiceCommands(QStringLiteral("hello")), QStringLiteral("hello"));
  EXPECT_FALSE(With("{}").HoldVoiceCommands(QStringLiteral("hello")).isEmpty());
}

}  // namespace
