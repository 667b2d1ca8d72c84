#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <thread>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"

#include "Shell/HangWatchdog.h"

namespace {

TEST(HangWatchdogTest, ReportText) {
  EXPECT_EQ(HangWatchdog::Report(QStringLiteral("1.2"), 3.9, {}),
            QStringLiteral("Pelkovox 1.2 (X64)\r\nUI thread did not answer for 3 s\r\n\r\n(stack unavailable)\r\n"));
  QStringList frames;
  for (int i = 0; i < 11; ++i) frames.append(QStringLiteral("lib.so+0x%1").arg(i));
  const QStringList lines = HangWatchdog::Report(QString(), 10, frames).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QStringLiteral("Pelkovox  (X64)"));
  EXPECT_EQ(lines[3], QStringLiteral("#00 lib.so+0x0"));
  EXPECT_EQ(lines[13], QStringLiteral("#10 lib.so+0x10"));
}

TEST(HangWatchdogTest, AReportKeepsTheFiveNewestAndLeavesOtherFilesAlone) {
  QTemporaryDir data;
  const QString folder = data.path() + QStringLiteral("/hangs");
  QDir().mkpath(folder);
  const QStringList old = {QStringLiteral("hang-20200101-000001.txt"), QStringLiteral("hang-20200101-000002.txt"),
                           QStringLiteral("hang-20200101-000003.txt"), QStringLiteral("hang-20200101-000004.txt"),
                           QStringLiteral("hang-20200101-000005.txt"), QStringLiteral("hang-20200101-000006.txt"),
                           QStringLiteral("notes.txt")};
  for (const QString& name : old) {
    QFile file(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  HangWatchdog watchdog(folder, [] { return 100.0; });
  watchdog.TakeSample(4.2);  // no sampler before the first start: the stack is unavailable

  const QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(left.size(), 6);
  EXPECT_EQ(left.first(), QStringLiteral("hang-20200101-000003.txt"));
  EXPECT_EQ(left.last(), QStringLiteral("notes.txt"));
  QFile report(folder + QLatin1Char('/') + left[4]);
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  EXPECT_TRUE(report.readAll().startsWith("\xEF\xBB\xBFPelkovox "));
}

// A started watchdog samples the UI thread's stack into its report; a folder it cannot write to is
// said in the log line instead of a file's name.
TEST(HangWatchdogTest, AStartedWatchdogReportsTheStackOrSaysTheReportWasNotWritten) {
  const bool consent = ReportConsentStore().Load();
  ReportConsentStore().Save(true);  // the log is written only with the consent
  AppLog::StartFresh();
  QTemporaryDir data;
  const QString folder = data.path() + QStringLiteral("/hangs");
  const QString file = data.path() + QStringLiteral("/a-file");
  QFile(file).open(QIODevice::WriteOnly);
  for (const QString& place : {folder, file}) {
    HangWatchdog watchdog(place, [] { return 100.0; });
    watchdog.Start();
    // Sampled from another thread while this one waits, as the watchdog's own loop does.
    std::thread([&watchdog] { watchdog.TakeSample(4.2); }).join();
    watchdog.Stop();
  }
  const QStringList reports = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(reports.size(), 1);
  QFile report(folder + QLatin1Char('/') + reports.front());
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(report.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n#00 "))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("stack unavailable"))) << text.toStdString();
  const QStringList said = AppLog::Snapshot().filter(QStringLiteral("зависание потока интерфейса: 4 с без ответа"));
  ASSERT_EQ(said.size(), 2) << AppLog::Snapshot().join(u'\n').toStdString();
  EXPECT_TRUE(said[0].endsWith(reports.front())) << said[0].toStdString();
  EXPECT_TRUE(said[1].contains(QStringLiteral("(не записан: "))) << said[1].toStdString();
  ReportConsentStore().Save(consent);
}

}  // namespace
