// The exit code of a command-line mode the user ends, from the program's own start: this binary
// has no application of its own, so each case runs the program's entry in a child process, as the
// program runs it.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "CommandLine/EnduranceRun.h"
#include "Entry/PelkoApp.h"
#include "Entry/Program.h"
#include "Shell/AppShell.h"

namespace {

// How the running program is asked to end, once its shell runs.
std::function<void(AppShell&)> askToEnd;

// Called as the application is made: once the shell runs, a live check has stored a failed
// verdict, then the program is asked to end.
void EndOnceTheShellRuns() {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    AppShell* shell = static_cast<PelkoApp*>(QCoreApplication::instance())->Shell();
    if (shell == nullptr) return;
    poll->stop();
    EnduranceRun::RecordExitCode(1);
    askToEnd(*shell);
  });
  poll->start(50);
}

TEST(ProgramExit, AStoredVerdictIsTheExitCodeOfEveryEnd) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  setenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit().constData(), 1);
  setenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache")).toLocal8Bit().constData(), 1);
  struct End {
    const char* name;
    std::function<void(AppShell&)> ask;
  };
  const End ends[] = {
      {"SIGTERM", [](AppShell&) { std::raise(SIGTERM); }},
      {"the tray's quit", [](AppShell& shell) { shell.OnMenuAction(QStringLiteral("quit")); }},
  };
  // Each end in a fresh child of this process, which has made no application yet.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (const End& end : ends) {
    const QString report = folder.filePath(QString::fromUtf8(end.name) + QStringLiteral(".txt"));
    QByteArray out = report.toLocal8Bit();
    // A live check far off: the program keeps running until it is asked to end.
    char program[] = "pelkovox";
    char live[] = "--live";
    char delay[] = "600";
    char outSwitch[] = "--out";
    char* argv[] = {program, live, delay, outSwitch, out.data(), nullptr};
    askToEnd = end.ask;
    EXPECT_EXIT(
        {
          qAddPreRoutine(&EndOnceTheShellRuns);
          std::exit(Program::Main(5, argv));
        },
        testing::ExitedWithCode(1), "")
        << end.name;
    // The code is the verdict's, not a failure's before the shell ran.
    QFile written(report);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << end.name;
    EXPECT_TRUE(written.readAll().contains("AppShell.Start отработал")) << end.name;
  }
}

}  // namespace
