// The report key of the program as it starts, pressed on the desk: Control+Alt+Shift+B opens the
// dictation report only with the report consent, and never the board a tray item may lead to. And
// the board itself, asked for again from the tray.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/AccountStore.h"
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
    QFile::remove(AppFolders::InRoot(u"account.json"_s));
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
    return Shown();
  }
  static QStringList Shown() {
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

// Asked for again while it is open, the board comes forward where the user moved it.
TEST_F(ProgramReportKeyTest, TheBoardAskedForAgainStaysWhereTheUserMovedIt) {
  features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  const QString title = AppShell::InterfaceStrings().get_Item(u"reports.window.title"_s);
  const auto board = [&title]() -> QWindow* {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && window->title() == title) return window;
    }
    return nullptr;
  };
  shell->OnAction(u"myReports"_s);
  QWindow* shown = board();
  ASSERT_NE(shown, nullptr);
  const QPoint moved = shown->position() + QPoint(40, 30);
  shown->setPosition(moved);
  shell->OnAction(u"myReports"_s);
  EXPECT_EQ(board(), shown);
  EXPECT_EQ(shown->position(), moved);
}

// The remembered account e-mail is what signs the user in for the tray's hunt road: without a
// session cookie, a signed-in user still reaches the feature request rather than the board.
TEST_F(ProgramReportKeyTest, ASignedInUserSuggestsAFeatureFromTheTrayWithoutASession) {
  AccountStore().Remember(u"a@b.c"_s, u"A"_s);
  ReportConsentStore().Save(true);
  features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  shell->OnMenuAction(u"suggestFeature"_s);
  QCoreApplication::processEvents();
  const Strings texts = AppShell::InterfaceStrings();
  const QStringList shown = Shown();
  EXPECT_TRUE(shown.contains(texts.get_Item(u"featureRequest.window.title"_s))) << shown.join(u" | ").toStdString();
  EXPECT_FALSE(shown.contains(texts.get_Item(u"reports.window.title"_s)));
}

}  // namespace
