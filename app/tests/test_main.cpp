#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "Entry/PlatformNoise.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Windows/DpapiSecretStore.h"

namespace {

// A test whose program quits, as the program does when its message window goes, leaves the UI
// thread told to quit: every event loop a later test starts would return at once. A thread's exec
// after its exit only takes that back, processing no event, so nothing of one test runs into the
// next.
class QuitReset : public ::testing::EmptyTestEventListener {
  struct ThreadAccess : QThread {
    static int (QThread::*Exec())() { return &ThreadAccess::exec; }
  };

  void OnTestEnd(const ::testing::TestInfo&) override {
    QThread* thread = QThread::currentThread();
    thread->exit(0);
    (thread->*ThreadAccess::Exec())();
  }
};

// A death test's child: a fresh run of this binary for one statement, which may end the process
// without unwinding anything.
bool DeathTestChild(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
  }
  return false;
}

}  // namespace

// Every test run gets a data folder of its own: the program's data folder follows the XDG data
// home, which is set before anything asks for it. The cache (the QML engine's compiled files among
// it) goes beside it, so nothing of a run lands in the user's home. A death test's child works in
// the folders of the run that started it, which removes them. The shared session cookies are kept
// there as the program keeps them. The platform's notes are dropped as the program drops them.
int main(int argc, char** argv) {
  PlatformNoise::Install();
  std::optional<QTemporaryDir> dataHome;
  if (!DeathTestChild(argc, argv)) {
    dataHome.emplace();
    if (!dataHome->isValid()) return 2;
    setenv("XDG_DATA_HOME", dataHome->path().toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", dataHome->filePath(QStringLiteral("cache")).toLocal8Bit().constData(), 1);
  }
  SessionCookieStore::MakeShared(DpapiSecretStore::OfUser());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new QuitReset);
  return RUN_ALL_TESTS();
}
