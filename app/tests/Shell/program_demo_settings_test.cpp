// The program's demonstrations as it starts, wired by its own features into its shell on the desk:
// a page's settings button opens the settings window on that page's section.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Onboarding/OnboardingStore.h"
#include "Settings/ShellSettingsWindow.h"
#include "Shell/AppShell.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace program_demo_settings_test {

using namespace Qt::StringLiterals;

class ProgramDemoSettingsTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    onboarding = OnboardingStore().Load();
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    if (shell) shell->Dispose();
    shell.reset();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    DeskTest::TearDown();
  }
  void Start() {
    // Only the windows there now: a window of this start may take the address of one long gone.
    earlier.clear();
    for (QWindow* window : QGuiApplication::topLevelWindows()) earlier.insert(window);
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
  }
  // The shown window of this program holding an item of that name, and that item.
  QQuickItem* ShownItem(const QString& name) const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick == nullptr || !window->isVisible() || earlier.contains(window)) continue;
      if (QQuickItem* found = DrawnNamed(quick->contentItem(), name)) return found;
    }
    return nullptr;
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  QString onboarding;
  QSet<QWindow*> earlier;
};

// A demonstration page that names its settings opens the settings window on that section.
TEST_F(ProgramDemoSettingsTest, ADemonstrationPagesSettingsButtonOpensItsSection) {
  OnboardingStore().Save(OnboardingStore::kFinished);
  Start();
  features.Windows->OpenDemo();
  ASSERT_TRUE(EventsUntil([&] { return ShownItem(u"PageContent"_s) != nullptr; }));
  const auto settingsId = [&] { return ShownItem(u"PageContent"_s)->property("settingsId").toString(); };
  for (int page = 0; page < 40 && settingsId().isEmpty(); ++page) {
    ASSERT_TRUE(QMetaObject::invokeMethod(DrawnWithSignal(ShownItem(u"PageContent"_s)->window()->contentItem(), "moveClicked(int)"), "moveClicked",
                                          Q_ARG(int, 1)));
    QCoreApplication::processEvents();
  }
  const QString section = settingsId();
  ASSERT_FALSE(section.isEmpty()) << "a page that names its settings";
  ASSERT_EQ(shell->SettingsWindow(), nullptr);

  ASSERT_TRUE(QMetaObject::invokeMethod(ShownItem(u"PageContent"_s), "settingsClicked", Q_ARG(QString, section)));
  QCoreApplication::processEvents();
  ASSERT_NE(shell->SettingsWindow(), nullptr);
  EXPECT_EQ(shell->SettingsWindow()->CurrentSection(), section);
}

}  // namespace program_demo_settings_test
