// The shell's first run: the wizard opens while its progress is not "finished", not again once it
// is, and a language change rebuilds it in place keeping the entry and the progress.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Onboarding/OnboardingWindow.h"
#include "Shell/FirstRun.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;

TEST(FirstRunTest, OpensUntilFinishedAndRebuildsInTheChosenLanguage) {
  QmlWarnings warnings;
  OnboardingStore().Reset();
  int relanguaged = 0;
  int restarts = 0;
  int installs = 0;
  FirstRun firstRun({[&relanguaged] { ++relanguaged; }, [&restarts] { ++restarts; }, std::nullopt, nullptr,
                     [&installs] { ++installs; }});
  firstRun.ShowIfNeeded();
  ASSERT_NE(firstRun.Open(), nullptr);
  EXPECT_EQ(firstRun.Open()->Current(), u"account"_s);
  EXPECT_TRUE(firstRun.Open()->Window().isVisible());

  // The wizard's language menu saves the choice and asks the shell to switch everything.
  firstRun.Open()->TellAboutEntry(u"success"_s, {}, {});
  Q_EMIT firstRun.Open()->InterfaceLanguageChanged(u"uk"_s);
  EXPECT_EQ(InterfaceLanguageStore().Load(), u"uk"_s);
  EXPECT_EQ(relanguaged, 1);
  OnboardingWindow* old = firstRun.Open();
  firstRun.Relanguage();
  ASSERT_NE(firstRun.Open(), nullptr);
  EXPECT_NE(firstRun.Open(), old);
  EXPECT_EQ(firstRun.Open()->Texts().get_Language(), u"uk"_s);
  EXPECT_TRUE(firstRun.Open()->EntryDone());
  firstRun.Open()->Advance();
  const QString reached = firstRun.Open()->Current();
  EXPECT_NE(reached, u"account"_s);
  firstRun.Open()->AskRestart();
  EXPECT_EQ(restarts, 1);

  // Closed mid-way: forgotten, and the next start resumes where it was left.
  firstRun.Open()->Window().close();
  QCoreApplication::processEvents();
  EXPECT_EQ(firstRun.Open(), nullptr);
  firstRun.ShowIfNeeded();
  ASSERT_NE(firstRun.Open(), nullptr);
  EXPECT_EQ(firstRun.Open()->Current(), reached);
  firstRun.Open()->Window().close();
  QCoreApplication::processEvents();

  // Finished: a second start does not open it again.
  OnboardingStore().Save(OnboardingStore::kFinished);
  firstRun.ShowIfNeeded();
  EXPECT_EQ(firstRun.Open(), nullptr);
  InterfaceLanguageStore().Save({});
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
