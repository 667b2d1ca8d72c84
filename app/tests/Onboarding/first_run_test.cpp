// The shell's first run: the wizard opens while its progress is not "finished", not again once it
// is, a language change rebuilds it in place keeping the entry and the progress, and the settings'
// button starts it again from its first step.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Hud/fake_languages_model.h"
#include "Onboarding/OnboardingWindow.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Shell/AppShell.h"
#include "Shell/FirstRun/FirstRun.h"
#include "Windows/desk_fixture.h"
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

class FirstRunFromSettingsTest : public DeskTest {};

TEST_F(FirstRunFromSettingsTest, TheSettingsButtonRunsTheWizardAgainFromItsFirstStep) {
  QmlWarnings warnings;
  QTemporaryDir data;
  ShellFeatures features;
  FirstRun::Hooks hooks{[] {}, [] {}};
  hooks.EnsureModel = [] {};
  const std::shared_ptr<FirstRun> firstRun = FirstRun::WireInto(features, std::move(hooks));
  features.MakeSettingsWindow = [&data](const Strings& strings, const QString& section) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    return std::make_unique<SettingsWindow>(strings, section, std::move(places));
  };
  AppShell shell(features);

  OnboardingStore().Reset();
  firstRun->ShowIfNeeded();
  ASSERT_NE(firstRun->Open(), nullptr);
  firstRun->Open()->TellAboutEntry(u"success"_s, {}, {});
  firstRun->Open()->Advance();
  const QString first = u"account"_s;
  ASSERT_NE(firstRun->Open()->Current(), first);
  const QPointer<OnboardingWindow> midway = firstRun->Open();

  shell.OpenSettingsSection(u"account"_s);
  auto* settings = dynamic_cast<SettingsWindow*>(shell.SettingsWindow());
  ASSERT_NE(settings, nullptr);
  const QString caption = settings->Texts().get_Item(u"account.reopenOnboarding"_s);
  QString action;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"text"_s) == caption) action = block.toMap().value(u"action"_s).toString();
  }
  ASSERT_FALSE(action.isEmpty());
  settings->act(action, true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(midway.isNull()) << "the wizard that was open is closed";
  ASSERT_NE(firstRun->Open(), nullptr);
  EXPECT_EQ(firstRun->Open()->Current(), first);
  EXPECT_TRUE(firstRun->Open()->Window().isVisible());

  // Finished long ago: the button shows it all the same.
  firstRun->Open()->Window().close();
  QCoreApplication::processEvents();
  OnboardingStore().Save(OnboardingStore::kFinished);
  settings->act(action, true);
  ASSERT_NE(firstRun->Open(), nullptr);
  EXPECT_EQ(firstRun->Open()->Current(), first);
  firstRun->Open()->Window().close();
  QCoreApplication::processEvents();
  shell.Dispose();
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace
