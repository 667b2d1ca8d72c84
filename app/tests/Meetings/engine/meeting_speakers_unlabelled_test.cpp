// Recordings whose speakers cannot be told apart, with the toy voice-print model of the core's
// length: a recording the media layer cannot read and a meeting of lines too short to print. Each
// answers unavailable, says why, and leaves the record as it was.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <functional>

#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingRecordedSpeakers.h"
#include "Speech/WaveFile.h"
#include "Speech/engine/speech_fixtures.h"
#include "test_files.h"

namespace meeting_speakers_unlabelled_test {

using namespace Qt::StringLiterals;

TEST(MeetingSpeakersUnlabelled, ARecordingThatCannotBeReadOrLinesTooShortAnswerUnavailableAndSayWhy) {
  struct Case {
    const char* name;
    std::function<void(const QString& file)> recording;
    const char* file;
    double lineSeconds;
    const char* note;
  };
  const std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
  const Case cases[] = {
      {"damaged", [](const QString& file) { WriteBytes(file, "no sound in here"); }, "meeting.m4a", 4,
       "разметка по записи: звук не прочитался — "},
      {"short lines", [&](const QString& file) { WaveFile::Write(file, speech, 16000); }, "meeting.wav", 0.2,
       "разметка по записи: ни одной фразы нужной длины"},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const MeetingStore store(folder.filePath(u"recordings"_s));
    const QString id = store.Begin(u"t"_s, u"a"_s);
    const QString file = folder.filePath(QString::fromLatin1(c.file));
    c.recording(file);
    store.AttachAudio(id, file, u"managed"_s);
    for (int line = 0; line < 4; ++line) {
      store.AddLine(id, u"participants"_s, u"реплика %1"_s.arg(line), line + c.lineSeconds, {}, {}, {}, double(line));
    }
    const QByteArray before = ReadBytes(store.PathFor(id));
    QStringList notes;
    const auto [outcome, speakers] = MeetingRecordedSpeakers::Label(
        id, &store, SherpaFixture("speaker-512.onnx"), [&](const QString& note) { notes.append(note); });
    EXPECT_EQ(outcome, MeetingRecordedSpeakers::Outcome::Unavailable) << c.name;
    EXPECT_EQ(speakers, 0) << c.name;
    ASSERT_FALSE(notes.isEmpty()) << c.name;
    EXPECT_TRUE(notes.back().startsWith(QString::fromUtf8(c.note))) << c.name << ": " << notes.join(u'\n').toStdString();
    EXPECT_EQ(ReadBytes(store.PathFor(id)), before) << c.name;
  }
}

}  // namespace meeting_speakers_unlabelled_test
