// The start-up problems window with the program wired as it starts, over a desk whose privacy
// settings deny the microphone: the card's button opens the system's microphone page, a refused
// page is logged with nothing opened, the tray item again brings the one window forward, a theme
// change while it is open repaints it, and another interface language makes it again in that language.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Entry/Program.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Onboarding/OnboardingStore.h"
#include "Shell/AppShell.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace startup_problems_microphone_test {

using namespace Qt::StringLiterals;

QQuickItem* Under(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = Under(child, name)) return found;
  }
  return nullptr;
}

// The shown start-up problems windows, found by their title as the user sees it.
std::vector<QQuickWindow*> ShownProblemWindows() {
  const QString title = AppShell::InterfaceStrings().get_Item(u"startupProblems.title"_s);
  std::vector<QQuickWindow*> shown;
  for (QWindow* window : QGuiApplication::allWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick != nullptr && quick->isVisible() && quick->title() == title) shown.push_back(quick);
  }
  return shown;
}

class StartupProblemsMicrophoneTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    onboarding = OnboardingStore().Load();
    consent = ReportConsentStore().Load();
    OnboardingStore().Save(OnboardingStore::kFinished);
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
    driver.SetRegistryText(HKEY_CURRENT_USER,
                           u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\microphone",
                           u"Value", u"Deny");
  }
  void TearDown() override {
    driver.FailShellExecute(false);
    if (shell) shell->Dispose();
    shell.reset();
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    features = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    TranscriptTimeline::SetSink(nullptr);
    QGuiApplication::setPalette(QPalette());
    ReportConsentStore().Save(consent);
    if (onboarding.isEmpty()) OnboardingStore().Reset();
    else OnboardingStore().Save(onboarding);
    DeskTest::TearDown();
  }
  QQuickItem* OpenFromTheMenu() {
    shell->OnMenuAction(u"permissionsWarning"_s);
    QCoreApplication::processEvents();
    const std::vector<QQuickWindow*> shown = ShownProblemWindows();
    return shown.empty() ? nullptr : Under(shown.front()->contentItem(), u"Root"_s);
  }
  std::size_t OpenedCount() { return driver.OpenedUris().size(); }

  QString onboarding;
  bool consent = false;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(StartupProblemsMicrophoneTest, TheMicrophoneCardOpensThePrivacyPageAndTheWindowFollowsTheTheme) {
  features = Program::Features({}, shell);
  shell = std::make_unique<AppShell>(features);
  shell->Start();
  QQuickItem* root = OpenFromTheMenu();
  ASSERT_NE(root, nullptr);
  ASSERT_FALSE(root->property("cards").toList().isEmpty());
  QQuickItem* button = Under(root, u"OpenSettings0"_s);
  ASSERT_NE(button, nullptr);

  std::size_t before = OpenedCount();
  ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
  ASSERT_TRUE(EventsUntil([&] { return OpenedCount() == before + 1; }));
  EXPECT_EQ(driver.OpenedUris().back(), u"ms-settings:privacy-microphone");

  driver.FailShellExecute(true);
  before = OpenedCount();
  ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
  const auto refusal = [] { return AppLog::Snapshot().filter(u"параметры микрофона: "_s); };
  ASSERT_TRUE(EventsUntil([&] { return !refusal().isEmpty(); })) << AppLog::Snapshot().join(u'\n').toStdString();
  EXPECT_TRUE(refusal().front().contains(u"ms-settings:privacy-microphone"_s)) << refusal().front().toStdString();
  EXPECT_EQ(OpenedCount(), before) << "nothing opened";
  driver.FailShellExecute(false);

  EXPECT_EQ(OpenFromTheMenu(), root) << "the open window is brought forward, not made again";
  EXPECT_EQ(ShownProblemWindows().size(), 1U);

  const QColor light = root->property("brushes").toMap().value(u"ContentBrush"_s).value<QColor>();
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, Qt::white);
  QGuiApplication::setPalette(dark);
  ASSERT_TRUE(EventsUntil([&] { return root->property("brushes").toMap().value(u"ContentBrush"_s).value<QColor>() != light; }))
      << "the open window repaints in the dark theme";
  EXPECT_LT(root->property("brushes").toMap().value(u"ContentBrush"_s).value<QColor>().lightness(), light.lightness());

  // Another interface language chosen while it is open, stored as the settings window stores it:
  // the one window is made again in that language.
  const QString stored = InterfaceLanguageStore().Load();
  const QString other = AppShell::InterfaceStrings().get_Language() == u"uk"_s ? u"ru"_s : u"uk"_s;
  InterfaceLanguageStore().Save(other);
  shell->RelanguageEverything(other);
  const std::vector<QQuickWindow*> relanguaged = ShownProblemWindows();
  InterfaceLanguageStore().Save(stored);
  ASSERT_EQ(relanguaged.size(), 1U);
  EXPECT_EQ(relanguaged.front()->title(), Strings::For(other).get_Item(u"startupProblems.title"_s));
}

}  // namespace startup_problems_microphone_test
