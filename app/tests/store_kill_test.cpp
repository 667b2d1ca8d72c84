// Stores written by a child process that is killed at random moments: every read afterwards finds
// the old record or the new one, never a part, and the next write leaves no temporary file behind.
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <csignal>
#include <functional>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StartupProblemsStore.h"
#include "test_files.h"

namespace {

using StoreKill = InTemporaryFolder;

struct Case {
  const char* file;
  // Writes the first record or the second.
  std::function<void(const QString& path, bool second)> write;
};

QSet<QString> ManyProblems(bool second) {
  QSet<QString> problems;
  for (int i = 0; i < 400; ++i) problems.insert(QStringLiteral("problem-%1-%2").arg(i).arg(second ? QStringLiteral("b") : QStringLiteral("a")));
  return problems;
}

const Case kCases[] = {
    {"report-consent.txt", [](const QString& path, bool second) { ReportConsentStore(path, false).Save(second); }},
    {"startup-problems.json", [](const QString& path, bool second) { StartupProblemsStore(path).Save(ManyProblems(second)); }},
    {"dictation-microphone.json",
     [](const QString& path, bool second) {
       DictationMicrophoneStore(path).Save({QStringLiteral("device-") + (second ? QStringLiteral("b") : QStringLiteral("a")).repeated(300),
                                            QStringLiteral("Микрофон"), second});
     }},
};

QStringList Temporaries(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
}

TEST_F(StoreKill, AKilledWriterLeavesTheOldOrTheNewRecordAndTheNextWriteSweepsItsTemporaries) {
  std::mt19937 random(23);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const QString path = Path(c.file);
    c.write(path, true);
    const QByteArray second = ReadBytes(path);
    c.write(path, false);
    const QByteArray first = ReadBytes(path);
    ASSERT_NE(first, second);

    for (int round = 0; round < 30; ++round) {
      const pid_t writer = fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        for (bool next = true;; next = !next) c.write(path, next);
      }
      usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
      kill(writer, SIGKILL);
      int status = 0;
      waitpid(writer, &status, 0);
      const QByteArray read = ReadBytes(path);
      ASSERT_TRUE(read == first || read == second) << "round " << round << ": " << read.left(80).toStdString();
    }

    c.write(path, false);
    EXPECT_EQ(ReadBytes(path), first);
    EXPECT_EQ(Temporaries(QFileInfo(path).path()), QStringList());
  }
}

}  // namespace
