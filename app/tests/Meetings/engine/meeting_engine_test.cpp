// The meeting channels over the speech bridge: the owner's phrases cut by the voice detector
// beside the program and recognised by the toy recogniser, and speaker labelling: refusing a
// voice-print model whose vectors the core does not compare, and grouping the lines of a
// recording with the toy voice-print model of the core's length.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cmath>
#include <mutex>

#include "Foundation/ProgramFolder.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingOwnVoice.h"
#include "Meetings/MeetingRecordedSpeakers.h"
#include "Speech/SherpaRecognizer.h"
#include "Speech/SpeechSegmenter.h"
#include "Speech/WaveFile.h"
#include "Speech/engine/speech_fixtures.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// A capture the test steps by hand feeds the whole recording to the channel, which cuts it into
// phrases and recognises them. The channel gets a constant 2.0 as its clock, so for a 10 s
// recording every phrase must lie between 2 and 12 s.
TEST(MeetingOwnVoiceOnTheEngines, SpokenPhrasesComeBackTimedWithinTheSpeech) {
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  ASSERT_FALSE(speech.empty());
  const auto microphone = std::make_shared<SteppedCapture>(speech);
  const ToyModelFolder model;
  const std::shared_ptr<SherpaRecognizer> recognizer = SherpaRecognizer::Open(model.Path(), 1, QString());
  ASSERT_NE(recognizer, nullptr);
  std::mutex lock;
  QStringList log;
  // The callbacks hold the locals above by reference. Those are declared before the channel, so
  // they are destroyed after the test's own pointer to it.
  auto channel = std::make_shared<MeetingOwnVoice>(
      [&] { return microphone; },
      [] {
        return std::make_unique<MeetingOwnVoice::SileroCutter>(
            SpeechSegmenter::Open(ProgramFolder() + u"/silero_vad.onnx"_s, 0.5f, 0.5f, 0.25f, 20.0f, 16000, 60.0f));
      },
      [&](const std::vector<float>& samples) -> std::optional<QString> {
        return recognizer->Recognize(samples.data(), static_cast<std::int32_t>(samples.size()), 16000);
      },
      [] { return 2.0; },
      [&](const QString& line) {
        const std::lock_guard guard(lock);
        log.append(line);
      },
      16000, [] { return false; });
  channel->Start();
  // Waits at most 500 × 10 ms = 5 s. The loop itself reports nothing on a timeout; the assertion
  // after it does. No sound is stepped until the channel listens.
  for (int i = 0; i < 500 && !channel->Listening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(channel->Listening());
  // The condition does the work: each call steps the capture, until it answers false.
  while (microphone->Step()) {
  }
  channel->Stop(std::chrono::seconds(20));
  // Phrases are taken after the stop, so that one still open when the sound ends can be counted,
  // and before the channel is disposed of.
  const std::vector<MeetingOwnChannel::Phrase> phrases = channel->TakeReady();
  channel->Dispose();
  ASSERT_FALSE(phrases.empty()) << log.join(u'\n').toStdString();
  const double length = static_cast<double>(speech.size()) / 16000;
  // Phrases may touch but not overlap or come out of order. Zero lets the first one through, as it
  // must start at 2.0 or later anyway.
  double previousEnd = 0;
  for (const auto& phrase : phrases) {
    EXPECT_FALSE(phrase.Text.isEmpty());
    EXPECT_GE(phrase.Start, 2.0) << "on the meeting clock from the capture's start";
    EXPECT_GT(phrase.End, phrase.Start);
    // The extra 0.01 s is a tolerance of 160 samples at 16000 per second.
    EXPECT_LE(phrase.End, 2.0 + length + 0.01);
    EXPECT_GE(phrase.Start, previousEnd);
    previousEnd = phrase.End;
  }
}

TEST(MeetingRecordedSpeakersOnTheEngines, AVoicePrintModelOfAnotherLengthIsRefused) {
  QTemporaryDir folder;
  const MeetingStore store(folder.filePath(u"recordings"_s));
  const QString id = store.Begin(u"t"_s, u"a"_s);
  const QString wav = folder.filePath(u"meeting.wav"_s);
  WaveFile::Write(wav, ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO)), 16000);
  store.AttachAudio(id, wav, u"managed"_s);
  store.AddLine(id, u"participants"_s, u"раз"_s, 4, {}, {}, {}, 0.0);
  QStringList notes;
  const auto [outcome, speakers] = MeetingRecordedSpeakers::Label(
      id, &store, SherpaFixture("speaker.onnx"), [&](const QString& note) { notes.append(note); });
  EXPECT_EQ(outcome, MeetingRecordedSpeakers::Outcome::Unavailable);
  EXPECT_EQ(speakers, 0);
  // The whole list is compared, so a second note would fail the test as well.
  EXPECT_EQ(notes, QStringList{u"разметка по записи: модель даёт 8 чисел — не та"_s});
}

// A recording of two voices, each speaking long enough to count as a speaker (the core drops
// voices under 10 s): three lines of speech, three of a tone, and one line of the owner's.
QString TwoVoiceMeeting(const QTemporaryDir& folder, const MeetingStore& store) {
  const QString id = store.Begin(u"t"_s, u"a"_s);
  std::vector<float> audio = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  // A fatal ASSERT needs a function returning void, and this one returns the id.
  EXPECT_GE(audio.size(), 12u * 16000);
  audio.resize(12 * 16000);
  for (int i = 0; i < 12 * 16000; ++i) audio.push_back(0.3F * static_cast<float>(std::sin(2 * M_PI * 3000 * i / 16000.0)));
  const QString wav = folder.filePath(u"meeting.wav"_s);
  WaveFile::Write(wav, audio, 16000);
  store.AttachAudio(id, wav, u"managed"_s);
  for (int line = 0; line < 6; ++line) {
    store.AddLine(id, u"participants"_s, u"реплика %1"_s.arg(line), 4.0 * (line + 1), {}, {}, {}, 4.0 * line);
  }
  store.AddLine(id, u"me"_s, u"моё"_s, 24, {}, {}, {}, 20.0);
  return id;
}

TEST(MeetingRecordedSpeakersOnTheEngines, LinesOfOneVoiceShareASpeakerAndATonesLinesGetAnother) {
  QTemporaryDir folder;
  const MeetingStore store(folder.filePath(u"recordings"_s));
  const QString id = TwoVoiceMeeting(folder, store);
  QStringList notes;
  const auto [outcome, speakers] = MeetingRecordedSpeakers::Label(
      id, &store, SherpaFixture("speaker-512.onnx"), [&](const QString& note) { notes.append(note); });
  ASSERT_EQ(outcome, MeetingRecordedSpeakers::Outcome::Labelled) << notes.join(u'\n').toStdString();
  EXPECT_EQ(speakers, 2);
  const nlohmann::json record = store.Load(id).value();
  // Keyed by the text, which works because the fixture gives every line a different one.
  QMap<QString, nlohmann::json> speakerOf;
  for (const nlohmann::json& line : record["lines"]) {
    speakerOf.insert(QString::fromStdString(line["originalText"].get<std::string>()), line["speaker"]);
  }
  // Labels are compared with each other and not with fixed values, so the test does not depend on
  // which voice is numbered first.
  for (int line : {1, 2}) EXPECT_EQ(speakerOf[u"реплика %1"_s.arg(line)], speakerOf[u"реплика 0"_s]);
  for (int line : {4, 5}) EXPECT_EQ(speakerOf[u"реплика %1"_s.arg(line)], speakerOf[u"реплика 3"_s]);
  EXPECT_NE(speakerOf[u"реплика 0"_s], speakerOf[u"реплика 3"_s]);
  EXPECT_TRUE(speakerOf[u"моё"_s].is_null()) << "the owner's own line is never labelled";
}

// Numbers that cannot reach the record are said, and the labelling does not claim them.
TEST(MeetingRecordedSpeakersOnTheEngines, NumbersThatCannotBeWrittenAnswerUnavailableWithTheSpeakerCount) {
  QTemporaryDir folder;
  const MeetingStore store(folder.filePath(u"recordings"_s));
  const QString id = TwoVoiceMeeting(folder, store);
  QStringList notes;
  // The lambda bounds the life of the size limit: the meeting is written whole before it, and the
  // limit is gone before the record is read back.
  const auto [outcome, speakers] = [&] {
    const FileSizeLimit full(16);  // the record's write cannot land whole
    return MeetingRecordedSpeakers::Label(id, &store, SherpaFixture("speaker-512.onnx"),
                                          [&](const QString& note) { notes.append(note); });
  }();
  EXPECT_EQ(outcome, MeetingRecordedSpeakers::Outcome::Unavailable) << notes.join(u'\n').toStdString();
  // The voices were already grouped when the write failed, so the count is 2 here, unlike the 0 of
  // a refused model.
  EXPECT_EQ(speakers, 2);
  ASSERT_FALSE(notes.isEmpty());
  EXPECT_TRUE(notes.back().startsWith(u"разметка по записи: номера не записались — "_s)) << notes.back().toStdString();
  const nlohmann::json record = store.Load(id).value();
  // A missing speaker and a null one both count as unlabelled. The key is checked first because
  // indexing a const object by an absent key is undefined.
  for (const nlohmann::json& line : record["lines"]) EXPECT_FALSE(line.contains("speaker") && !line["speaker"].is_null());
}

}  // namespace
