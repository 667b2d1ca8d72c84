#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <cstdlib>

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

}  // namespace

// Every test run gets a data folder of its own: the program's data folder follows the XDG data
// home, which is set before anything asks for it. The shared session cookies are kept there as the
// program keeps them. The platform's notes are dropped as the program drops them.
int main(int argc, char** argv) {
  PlatformNoise::Install();
  QTemporaryDir dataHome;
  if (!dataHome.isValid()) return 2;
  setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
  SessionCookieStore::MakeShared(DpapiSecretStore::OfUser());
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new QuitReset);
  return RUN_ALL_TESTS();
}
