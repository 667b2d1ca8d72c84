// The real program recording a meeting with its sound kept while a second copy starts on the same
// profile, as the self-test and the endurance runs do beside a running copy: the second start
// leaves the recording alone, and the meeting keeps its whole sound.
#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>

#include "CommandLine/program_process.h"
#include "Speech/MeetingAudioEncoding.h"

namespace meeting_beside_second_start {

constexpr int MeetingSeconds = 10;
constexpr double SampleRate = 16000;

// The first file under `folder` whose name ends with `ending`; empty when none.
QString FileEndingWith(const QString& folder, const QString& ending) {
  QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (path.endsWith(ending)) return path;
  }
  return {};
}

TEST(MeetingBesideASecondStart, ASecondStartDuringAMeetingKeepsItsWholeSound) {
  QTemporaryDir folder;
  const QString recordings = folder.filePath(QStringLiteral("data/Pelkovox/recordings"));
  qputenv("PELKO_SELFTEST_SECONDS", QByteArray::number(MeetingSeconds));
  QProcess meeting;
  StartProgram(meeting, folder,
               {QStringLiteral("--self-test"), QStringLiteral("meeting"), QStringLiteral("--out"),
                folder.filePath(QStringLiteral("meeting.txt"))});
  qunsetenv("PELKO_SELFTEST_SECONDS");
  ASSERT_TRUE(meeting.waitForStarted());

  // The second copy starts once the meeting has a few seconds of sound on disk.
  QElapsedTimer waiting;
  waiting.start();
  QString wav;
  while (waiting.elapsed() < 60'000 && meeting.state() == QProcess::Running &&
         (wav.isEmpty() || QFileInfo(wav).size() < 44 + 3 * 2 * static_cast<qint64>(SampleRate))) {
    QThread::msleep(100);
    if (wav.isEmpty()) wav = FileEndingWith(recordings, QStringLiteral(".wav"));
  }
  ASSERT_FALSE(wav.isEmpty()) << "the meeting keeps its sound in a WAV while it records";
  ASSERT_EQ(meeting.state(), QProcess::Running);
  const ProgramEnded second = RunProgram(
      folder, {QStringLiteral("--self-test"), QStringLiteral("dictation"), QStringLiteral("--out"),
               folder.filePath(QStringLiteral("dictation.txt"))},
      150);
  ASSERT_NE(second.code, -1) << second.said.toStdString();

  ASSERT_TRUE(meeting.waitForFinished(150'000));
  EXPECT_EQ(meeting.exitCode(), 0) << QString::fromUtf8(meeting.readAllStandardError()).toStdString();
  const QString m4a = FileEndingWith(recordings, QStringLiteral(".m4a"));
  ASSERT_FALSE(m4a.isEmpty()) << "the sound is converted at the meeting's end";
  const WaveFile::Audio sound = MeetingAudioEncoding::ReadAudio(m4a);
  EXPECT_GE(static_cast<double>(sound.Samples.size()) / sound.SampleRate, MeetingSeconds - 0.5);
}

}  // namespace meeting_beside_second_start
