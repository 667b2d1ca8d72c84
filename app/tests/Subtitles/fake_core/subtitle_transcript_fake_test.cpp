// The subtitle transcript's bookkeeping of the paragraphs the core no longer sees, and the phrase
// checkpoint's rollbacks, over core answers the test chooses.
#include <gtest/gtest.h>

#include "Foundation/CoreRefusedException.h"
#include "Subtitles/SubtitlePhraseCheckpoint.h"
#include "Subtitles/SubtitleTranscript.h"
#include "fake_core/fake_core_control.h"

namespace {

using Json = CoreBridge::Json;

// Scripts the core's JSON answers and checks what SubtitleTranscript makes of them, then how
// SubtitlePhraseCheckpoint rolls it back. An Apply takes the answer set last, so AnswerTranscript
// has to run before it. The fixture sets the constants and the empty starting model but no apply
// answer; a test sets that itself or through Hundred. Each paragraph's text is its own number, so
// the first text and the count tell which paragraphs were dropped.
Json Paragraphs(int first, int count) {
  Json list = Json::array();
  for (int i = first; i < first + count; ++i) list.push_back(Json{{"line", {{"text", std::to_string(i)}}}});
  return list;
}

// The answer is fixed text, the same whatever action is sent. The version stands both inside the
// model and beside it, and callers give a new one to tell this answer from the last.
void AnswerTranscript(const Json& paragraphs, std::size_t omitted, std::int64_t version, const char* mode = "both") {
  const Json model{{"paragraphs", paragraphs}, {"omittedParagraphs", omitted}, {"version", version},
                   {"languageMode", mode},     {"autoCleanup", true},         {"translationTarget", "en"}};
  SetFakeAnswer("pelko_subtitle_model_apply", Json{{"model", model}, {"version", version}}.dump());
}

class SubtitleTranscriptOverFake : public testing::Test {
 protected:
  void SetUp() override {
    // With a tail of 60, a transcript of 100 paragraphs sends 41 to 100 and reports the first 40
    // as omitted.
    SetFakeAnswer("pelko_subtitle_model_constants", R"({"tailLength":60})");
    SetFakeAnswer("pelko_subtitle_model_new",
                  R"({"paragraphs":[],"omittedParagraphs":0,"version":0,"languageMode":"both","autoCleanup":true,"translationTarget":"en"})");
  }
  // A transcript that holds paragraphs 1 to 100.
  SubtitleTranscript Hundred() {
    SubtitleTranscript transcript(true, QStringLiteral("en"), QStringLiteral("both"));
    // The transcript is still empty here, so all 100 come from this one answer and nothing older
    // is kept in front of them.
    AnswerTranscript(Paragraphs(1, 100), 0, 1);
    transcript.Apply(Json{{"kind", "finishPhrase"}});
    return transcript;
  }
  static std::string FirstText(const SubtitleTranscript& transcript) { return transcript.Lines()[0]["text"]; }
};

TEST_F(SubtitleTranscriptOverFake, SendsTheTailAndKeepsWhatTheCoreNeverSaw) {
  // Each case starts with 100 paragraphs, of which 40 are held back, and gets 61 in the answer (41
  // to 101). An answered count of 40 gives 40 + 61 = 101. A count of 30 drops the 10 oldest of the
  // held ones: 30 + 61 = 91, starting at "11". A count of 55 is above the 40 held, so it acts like
  // 40.
  const struct {
    const char* name;
    std::size_t answeredOmitted;
    std::size_t paragraphsAfter;
    const char* firstAfter;
  } cases[] = {
      {"the core keeps the omitted count: only the sent tail is replaced", 40, 101, "1"},
      {"the core cleans up all: the 40 older ones go too", 0, 61, "41"},
      {"a larger count than sent drops nothing from the front", 55, 101, "1"},
      {"the core drops 10 of the oldest", 30, 91, "11"},
  };
  for (const auto& c : cases) {
    SubtitleTranscript transcript = Hundred();
    ASSERT_EQ(transcript.ParagraphCount(), 100u) << c.name;
    AnswerTranscript(Paragraphs(41, 61), c.answeredOmitted, 2);
    EXPECT_EQ(transcript.Apply(Json{{"kind", "updateOriginal"}}), 2) << c.name;
    // Hundred made an apply request too, so the last request is read after the Apply under test.
    const Json sent = Json::parse(FakeLastRequest("pelko_subtitle_model_apply"));
    EXPECT_EQ(sent["model"]["omittedParagraphs"], 40) << c.name;
    EXPECT_EQ(sent["model"]["paragraphs"], Paragraphs(41, 60)) << c.name;
    EXPECT_EQ(sent["action"], (Json{{"kind", "updateOriginal"}})) << c.name;
    EXPECT_EQ(transcript.ParagraphCount(), c.paragraphsAfter) << c.name;
    EXPECT_EQ(FirstText(transcript), c.firstAfter) << c.name;
    EXPECT_EQ(transcript.Version(), 2) << c.name;
  }
}

TEST_F(SubtitleTranscriptOverFake, ARefusalLeavesEverythingAsItWas) {
  SubtitleTranscript transcript = Hundred();
  const QString model = transcript.Model();
  // Without an answer the core call counts as refused, and Apply throws before it changes the
  // paragraphs or the model text.
  SetFakeAnswer("pelko_subtitle_model_apply", std::nullopt);
  EXPECT_THROW(transcript.Apply(Json{{"kind", "finishPhrase"}}), CoreRefusedException);
  EXPECT_EQ(transcript.ParagraphCount(), 100u);
  EXPECT_EQ(transcript.Model(), model);
}

TEST_F(SubtitleTranscriptOverFake, ARestoreKeepsTheSettingsAndTheVersion) {
  SubtitleTranscript transcript = Hundred();
  const SubtitleTranscript::Snapshot snapshot = transcript.Checkpoint();
  EXPECT_EQ(snapshot, snapshot);
  EXPECT_NE(snapshot, transcript.Checkpoint());  // equal contents, another list
  EXPECT_TRUE(snapshot.ToString().startsWith(QStringLiteral("Snapshot { Paragraphs = [{\"line\"")));

  // The answer changes three things at once: a 101st paragraph, the mode and the version. Restore
  // takes back the paragraph alone, so a setting changed during a phrase survives the phrase's
  // rollback.
  AnswerTranscript(Paragraphs(1, 101), 0, 7, "originalOnly");
  transcript.Apply(Json{{"kind", "setLanguageMode"}});
  transcript.Restore(snapshot);
  EXPECT_EQ(transcript.ParagraphCount(), 100u);
  const Json model = Json::parse(transcript.Model().toStdString());
  EXPECT_EQ(model["languageMode"], "originalOnly");
  EXPECT_EQ(model["version"], 7);
  EXPECT_EQ(model["paragraphs"], Paragraphs(1, 100));
}

TEST_F(SubtitleTranscriptOverFake, CheckpointRollsBackOnceAndKeepsTheNewest32Ranges) {
  SubtitleTranscript transcript(true, QStringLiteral("en"), QStringLiteral("both"));
  SubtitlePhraseCheckpoint checkpoint;
  EXPECT_THROW(checkpoint.Prepare(QStringLiteral("a"), false, nullptr), std::invalid_argument);
  EXPECT_FALSE(checkpoint.Prepare(QStringLiteral(" "), false, &transcript));  // no checkpoint: nothing

  // In each round a text sets a checkpoint, Apply moves to the round's version, and a blank text
  // rolls the paragraph back and marks that version discarded. Of the 33 ranges the newest 32
  // stay, versions 2 to 33, so version 1 is no longer known as discarded.
  for (std::int64_t version = 1; version <= 33; ++version) {
    EXPECT_FALSE(checkpoint.Prepare(QStringLiteral("слово"), false, &transcript));
    AnswerTranscript(Paragraphs(1, 1), 0, version);
    transcript.Apply(Json{{"kind", "updateOriginal"}});
    EXPECT_EQ(transcript.ParagraphCount(), 1u);
    EXPECT_TRUE(checkpoint.Prepare(QString(), false, &transcript)) << version;
    EXPECT_EQ(transcript.ParagraphCount(), 0u);
    EXPECT_EQ(transcript.Version(), version);  // versions never go back
    EXPECT_FALSE(checkpoint.Prepare(QString(), false, &transcript)) << "a second blank rolls back no more";
  }
  EXPECT_FALSE(checkpoint.IsDiscarded(1)) << "the oldest range is gone";
  EXPECT_TRUE(checkpoint.IsDiscarded(2));
  EXPECT_TRUE(checkpoint.IsDiscarded(33));
  EXPECT_FALSE(checkpoint.IsDiscarded(34));

  EXPECT_FALSE(checkpoint.Prepare(QStringLiteral("x"), false, &transcript));
  EXPECT_FALSE(checkpoint.Prepare(QString(), true, &transcript)) << "a reset forgets the checkpoint";
  // The reset above took the checkpoint of "x" with it, so this blank has nothing to roll back.
  EXPECT_FALSE(checkpoint.Prepare(QString(), false, &transcript));
}

}  // namespace
