// The report key of the program as it starts, pressed on the desk: Control+Alt+Shift+B opens the
// dictation report only with the report consent, and never the board a tray item may lead to.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Windows/field_fixture.h"
#include "await_task.h"

namespace {

using namespace Qt::StringLiterals;

class ProgramReportKeyTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    Field(u"");
    QFile::remove(AppFolders::InRoot(u"account.json"_s));  // signed out
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(AppFolders::InRoot(u"report-consent.txt"_s));
    FieldTest::TearDown();
  }

  // Starts the program's shell with its keys registered, presses the report key and answers the
  // titles of the windows shown once the shell has taken the key.
  QStringList PressReportKey() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    shell->Combos().RegisterAllCombos();
    driver.Chord({VK_LCONTROL, VK_LMENU, VK_LSHIFT, 'B'});
    EXPECT_TRUE(EventsUntil([&] { return shell->LastAction() == u"reportLastDictation"_s; }));
    QCoreApplication::processEvents();
    QStringList shown;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && !window->title().isEmpty()) shown.append(window->title());
    }
    return shown;
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(ProgramReportKeyTest, OpensTheDictationReportOnlyWithConsentAndNeverTheBoard) {
  const Strings texts = AppShell::InterfaceStrings();
  const QString report = texts.get_Item(u"bugReport.window.title"_s);
  const QString board = texts.get_Item(u"reports.window.title"_s);
  struct Case {
    const char* name;
    bool consent;
    bool opensReport;
  };
  for (const Case c : {Case{"without consent nothing opens", false, false},
                       Case{"signed out with consent: the dictation report", true, true}}) {
    ReportConsentStore().Save(c.consent);
    const QStringList shown = PressReportKey();
    EXPECT_EQ(shown.contains(report), c.opensReport) << c.name << ": " << shown.join(u" | ").toStdString();
    EXPECT_FALSE(shown.contains(board)) << c.name;
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
