/*
 * Exercises a text log limited in bytes and lines on real files, then the application-wide log
 * that depends on the user's consent. The LogFile tests pass a path, a byte limit, a line limit
 * and an enabled flag, then check the snapshot, the file on disk or both. They cover trimming,
 * erasing on disable and paths that hold something other than a regular file. The AppLog tests
 * work on shared state: the saved consent decides whether the log file exists, so the order of
 * saves and notes matters.
 */
#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <sys/stat.h>

#include <functional>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/LogFile.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "test_files.h"

namespace {

const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "));

// The messages of the log's lines, stamps taken off.
QStringList Messages(const QStringList& lines) {
  QStringList messages;
  // The loop copies each line because remove() edits in place. A line with no stamp, such as one
  // from an older file, passes through unchanged.
  for (QString line : lines) messages.append(line.remove(stamped));
  return messages;
}

class LogFileTest : public ::testing::Test {
 protected:
  // The fixture does not create the data folder, so a test that makes something here by a plain
  // system call has to create the folder first.
  QString Path() const { return folder_.filePath(QStringLiteral("data/dictation.log")); }

 private:
  QTemporaryDir folder_;
};

TEST_F(LogFileTest, StampsEveryMessageAndCountsItsLines) {
  LogFile log(Path(), 1000, 4, true);
  log.Note(QStringLiteral("первое"));
  log.Note(QStringLiteral("a\nb\nc"));  // three lines
  const QStringList lines = log.Snapshot();
  // One line plus three is exactly the limit of four, so nothing may be trimmed yet.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(stamped.match(lines[0]).hasMatch()) << lines[0].toStdString();
  EXPECT_EQ(Messages(lines), (QStringList{QStringLiteral("первое"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  log.Note(QStringLiteral("last"));  // five lines: the oldest goes
  EXPECT_EQ(Messages(log.Snapshot()), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("last")}));
  // These three bytes are the UTF-8 byte order mark; the file has to start directly with its first
  // stamp.
  EXPECT_FALSE(ReadBytes(Path()).startsWith("\xEF\xBB\xBF"));
}

TEST_F(LogFileTest, CountsAnExistingFileOnceAndTrimsByLinesThenBytes) {
  WriteBytes(Path(), "one\r\ntwo\rthree\n");  // three lines as a line reader splits them
  // Splitting at line feeds alone would count two old lines, and "four" would then fit without
  // "one" being dropped.
  LogFile byLines(Path(), 1000, 3, true);
  byLines.Note(QStringLiteral("four"));
  EXPECT_EQ(Messages(byLines.Snapshot()), (QStringList{QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")}));

  // Each stamped line takes 12 + 2 + 2 bytes and a line feed: 17; 40 bytes hold two of them.
  QFile::remove(Path());
  // The limit of 100 lines is out of reach, so only bytes can trim: 17, then 34, then 51, which is
  // over 40 and costs m1.
  LogFile byBytes(Path(), 40, 100, true);
  for (const char* message : {"m1", "m2", "m3"}) byBytes.Note(QString::fromUtf8(message));
  EXPECT_EQ(Messages(byBytes.Snapshot()), (QStringList{QStringLiteral("m2"), QStringLiteral("m3")}));
  EXPECT_EQ(ReadBytes(Path()).size(), 34);
}

TEST_F(LogFileTest, WritesNothingWhileDisabledAndErasesWhenDisabled) {
  WriteBytes(Path(), "12:00:00 a run with consent\n");
  // Constructing the log disabled is enough to delete the old file; no call is needed.
  LogFile log(Path(), 1000, 100, false);
  EXPECT_FALSE(QFile::exists(Path())) << "a log left from before the consent was withdrawn";
  log.Note(QStringLiteral("lost"));
  EXPECT_FALSE(QFile::exists(Path()));
  EXPECT_TRUE(log.Snapshot().isEmpty());

  log.SetEnabled(true);
  log.Note(QStringLiteral("kept"));
  // A size of one also shows that "lost" was dropped, not held back until the log was enabled.
  EXPECT_EQ(log.Snapshot().size(), 1);
  log.StartFresh();
  EXPECT_TRUE(log.Snapshot().isEmpty());
  log.Note(QStringLiteral("again"));
  log.SetEnabled(false);
  EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(LogFileTest, NeverThrowsWhenTheFileCannotBeWritten) {
  QDir().mkpath(Path());  // a folder where the file should be
  LogFile log(Path(), 1000, 100, true);
  log.Note(QStringLiteral("lost"));
  EXPECT_TRUE(log.Snapshot().isEmpty());
  // There is no result to compare: an exception escaping from here would fail the test.
  log.StartFresh();
}

// What is no log file is left as it is and costs the message, never a hang or a read without end;
// the standard error says so once.
TEST_F(LogFileTest, SomethingThatIsNoLogFileIsLeftAloneAndTheMessageLost) {
  // Opening a pipe for writing normally blocks until a reader comes, and reading the device would
  // not end, so the log has to look at the kind of file first.
  const std::pair<const char*, std::function<void(const QString&)>> cases[] = {
      {"a pipe nobody reads or writes", [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
      {"a link to an endless device", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); }},
      {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
  };
  for (const auto& [name, make] : cases) {
    QDir().mkpath(QFileInfo(Path()).path());
    make(Path());
    // lstat describes the link itself; stat would follow it and report on the device.
    struct stat before {};
    ASSERT_EQ(lstat(QFile::encodeName(Path()).constData(), &before), 0) << name;
    LogFile log(Path(), 1000, 100, true);
    testing::internal::CaptureStderr();
    log.Note(QStringLiteral("lost"));
    log.Note(QStringLiteral("lost again"));
    const QString told = QString::fromStdString(testing::internal::GetCapturedStderr());
    // Two lost messages give one complaint. Each case builds a new LogFile, so each is expected to
    // complain once.
    EXPECT_EQ(told.count(QStringLiteral("журнал не пишется")), 1) << name << ": " << told.toStdString();
    EXPECT_TRUE(log.Snapshot().isEmpty()) << name;
    struct stat after {};
    ASSERT_EQ(lstat(QFile::encodeName(Path()).constData(), &after), 0) << name;
    // The mode includes the file type, so a pipe or link replaced by a regular file would show
    // here.
    EXPECT_EQ(after.st_mode, before.st_mode) << name;
    EXPECT_EQ(after.st_size, before.st_size) << name;
    // This clears the folder case and the next call a pipe or link, leaving the path free for the
    // next case.
    QDir(Path()).removeRecursively();
    QFile::remove(Path());
  }
}

// A log far beyond any log's size is trimmed as one over its limit is: to its newest lines that fit.
TEST_F(LogFileTest, ALogFarBeyondItsSizeIsTrimmedToItsNewestLines) {
  QDir().mkpath(QFileInfo(Path()).path());
  {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(StoreFile::MaximumBytes + 1));  // sparse
    ASSERT_TRUE(file.seek(file.size()));
    // The leading line feed ends the huge run of zero bytes, so the text after it is a line of its
    // own.
    file.write("\nthe newest old line\n");
  }
  LogFile log(Path(), 1000, 100, true);
  log.Note(QStringLiteral("kept"));
  EXPECT_LE(QFileInfo(Path()).size(), 1000);
  const QStringList lines = log.Snapshot();
  ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("the newest old line"));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("kept")));
}

TEST(AppLog, FollowsTheReportConsent) {
  const QString path = AppFolders::InRoot(QStringLiteral("dictation.log"));
  AppLog::Note(QStringLiteral("без согласия"));
  EXPECT_FALSE(QFile::exists(path));

  ReportConsentStore().Save(true);
  AppLog::MarkLaunch(QStringLiteral("1.2.3"));
  AppLog::Note(QStringLiteral("с согласием"));
  const QStringList messages = Messages(AppLog::Snapshot());
  // Exactly two: the message noted before consent must not turn up later.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("=== Pelkovox 1.2.3 запущен "))) << messages[0].toStdString();
  EXPECT_EQ(messages[1], QStringLiteral("с согласием"));

  ReportConsentStore().Save(false);
  // Saving the refusal removes the file by itself, before another note is made.
  EXPECT_FALSE(QFile::exists(path));
  AppLog::Note(QStringLiteral("снова без согласия"));
  EXPECT_FALSE(QFile::exists(path));
}

TEST(AppLog, LaunchLine) {
  EXPECT_EQ(AppLog::LaunchLine(QStringLiteral("1.2.3"), QDateTime(QDate(2026, 3, 1), QTime(9, 15, 0))),
            QStringLiteral("=== Pelkovox 1.2.3 запущен 2026-03-01 09:15:00 ==="));
  // An empty version leaves its two surrounding spaces in place.
  EXPECT_EQ(AppLog::LaunchLine(QString(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
            QStringLiteral("=== Pelkovox  запущен 2026-12-31 23:59:59 ==="));
}

}  // namespace
