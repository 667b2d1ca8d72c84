// What the program's features take from the way it was started.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Shell/AppShell.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace Qt::StringLiterals;

class ProgramFeaturesTest : public DeskTest {
 protected:
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RecognitionModelInstaller& installer = RecognitionModelInstaller::Shared();
    installer.WantedTier = [] { return std::optional<QString>(); };
    installer.MayUseRegistry = [] { return true; };
    DeskTest::TearDown();
  }
};

// The model update watch gives the shared installer the tier in force when it is wired: a tray
// program is watched however it was started, a self-test is not.
TEST_F(ProgramFeaturesTest, ATrayProgramWatchesForModelUpdatesHoweverItWasStarted) {
  struct Case {
    const char* name;
    QStringList arguments;
    bool watched;
  };
  for (const Case& c : {Case{"plain start", {}, true}, Case{"reports link", {u"pelkovox://reports/7"_s}, true},
                        Case{"self-test", {u"--self-test"_s, u"dictation"_s}, false}}) {
    RecognitionModelInstaller& installer = RecognitionModelInstaller::Shared();
    installer.WantedTier = [] { return std::optional<QString>(); };
    std::unique_ptr<AppShell> shell;
    const ShellFeatures features = Program::Features(c.arguments, shell);
    EXPECT_EQ(installer.WantedTier().has_value(), c.watched) << c.name;
  }
}

}  // namespace
