// The shell's smart keyboard: built at start over the desk, turned on and off from its toggle.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "SmartKeyboard/SmartKeyboardController.h"
#include "Speech/TranscriptTimeline.h"
#include "Web/UsageCounters.h"
#include "Windows/desk_fixture.h"

namespace {

class SmartKeyboardServicesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    Forget();
  }
  void TearDown() override {
    services.DisposeTranslatorAndKeyboard();
    QThreadPool::globalInstance()->waitForDone();
    Forget();
    DeskTest::TearDown();
  }
  // The data folder is the whole test program's.
  static void Forget() {
    QFile::remove(AppFolders::InRoot(QStringLiteral("autokeyboard.json")));
    UsageConsentStore().Save(std::nullopt);
    UsageWindowStore().TryClear();
  }
  // Everything typed so far has been handled, and the repair has reached the application.
  void Settle() {
    driver.WaitInputIdle();
    services.Controller()->RequestReportDraft().get();
    driver.WaitInputIdle();
  }
  bool StoredEnabled() {
    return SmartKeyboardSettings::FromText(AutoKeyboardStore().Load()).Enabled();
  }

  SmartKeyboardServices services{std::make_shared<ShellServices>(), {{}, {}, {}, std::make_shared<UsageCounters>()}};
};

TEST_F(SmartKeyboardServicesTest, StartedByTheShellItRepairsAndUndoesAndCountsBoth) {
  UsageConsentStore().Save(true);
  services.StartSmartKeyboard();
  ASSERT_NE(services.Controller(), nullptr);
  EXPECT_EQ(services.SmartKeyboardWatching(), true);
  EXPECT_TRUE(services.SmartKeyboardOffered());  // the desk has Russian and Ukrainian layouts
  const auto app = driver.Notepad();
  const auto field = driver.AddField(app.window, {});
  driver.SetAppLayout(app.window, 0x04090409);
  Settle();
  for (const UINT key : {UINT{'G'}, UINT{'H'}, UINT{'B'}, UINT{'D'}, UINT{'T'}, UINT{'N'}, VK_SPACE}) driver.Tap(key);
  Settle();
  EXPECT_EQ(driver.FieldText(field), u"привет ");
  services.UndoSmartKeyboard();
  Settle();
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ");
  QThreadPool::globalInstance()->waitForDone();
  EXPECT_EQ(UsageWindowStore().Load().value("keyboardByKind", nlohmann::json()),
            (nlohmann::json{{"layout", 1}, {"undone", 1}}));
}

// Windows refuses the keyboard: the smart keyboard runs blind, and says it does not watch.
TEST_F(SmartKeyboardServicesTest, ARefusedRawInputWatchRunsBlindAndSaysSo) {
  EXPECT_EQ(services.SmartKeyboardWatching(), std::nullopt) << "not started";
  driver.RefuseRawInput(true);
  services.StartSmartKeyboard();
  ASSERT_NE(services.Controller(), nullptr);
  EXPECT_EQ(services.SmartKeyboardWatching(), false);
  const auto app = driver.Notepad();
  const auto field = driver.AddField(app.window, {});
  driver.SetAppLayout(app.window, 0x04090409);
  for (const UINT key : {UINT{'G'}, UINT{'H'}, UINT{'B'}, UINT{'D'}, UINT{'T'}, UINT{'N'}, VK_SPACE}) driver.Tap(key);
  Settle();
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ") << "no key reached it";
}

// The core knows the other switchers of another system only: here none is ever named.
TEST_F(SmartKeyboardServicesTest, NoOtherSwitcherIsNamedOnThisSystem) {
  driver.LaunchApp({u"C:\\Program Files\\Punto Switcher\\punto.exe", u"Punto Switcher", u"PuntoWindow"});
  driver.LaunchApp({u"C:\\Apps\\PuntoSwitcher.exe", u"Punto Switcher", u"PuntoWindow"});
  EXPECT_EQ(SmartKeyboardServices::DetectOtherSwitcherName(), std::nullopt);
}

// Settings written where the program hears nothing of it (another copy, a restored file) reach the
// running smart keyboard when the interface language changes.
TEST_F(SmartKeyboardServicesTest, ANewInterfaceLanguageMakesTheRunningKeyboardReadItsSettingsAgain) {
  QTemporaryDir other;
  const QString written = other.filePath(QStringLiteral("autokeyboard.json"));
  AutoKeyboardStore(written).Save(CoreBridge::LayoutFixSettingsClamp(QStringLiteral(R"({"enabled":false})")));
  auto keyboard = std::make_shared<SmartKeyboardServices>(std::make_shared<ShellServices>(), SmartKeyboardServices::Wiring{});
  ShellFeatures features;
  features.Services = keyboard;
  auto shell = std::make_unique<AppShell>(features);
  keyboard->StartSmartKeyboard();
  ASSERT_NE(keyboard->Controller(), nullptr);
  const QString own = AppFolders::InRoot(QStringLiteral("autokeyboard.json"));
  QFile::remove(own);
  QDir().mkpath(QFileInfo(own).absolutePath());
  ASSERT_TRUE(QFile::copy(written, own));

  shell->RelanguageEverything();
  const auto app = driver.Notepad();
  const auto field = driver.AddField(app.window, {});
  driver.SetAppLayout(app.window, 0x04090409);
  driver.WaitInputIdle();
  for (const UINT key : {UINT{'G'}, UINT{'H'}, UINT{'B'}, UINT{'D'}, UINT{'T'}, UINT{'N'}, VK_SPACE}) driver.Tap(key);
  driver.WaitInputIdle();
  keyboard->Controller()->RequestReportDraft().get();
  driver.WaitInputIdle();
  EXPECT_EQ(driver.FieldText(field), u"ghbdtn ") << "switched off, it repairs nothing";
  keyboard->DisposeTranslatorAndKeyboard();
  shell.reset();
  TranscriptTimeline::SetSink(nullptr);
}

TEST_F(SmartKeyboardServicesTest, TheToggleTurnsAnUnsetKeyboardOffAndOnAgain) {
  services.ToggleSmartKeyboard();
  EXPECT_FALSE(StoredEnabled());
  services.ToggleSmartKeyboard();
  EXPECT_TRUE(StoredEnabled());
}

// The shell registers every combination again after a combination was recorded in the settings or
// after a resume; the smart keyboard's and the keyboard report's come back with the others, and the
// report's follows the consent.
TEST_F(SmartKeyboardServicesTest, ItsCombinationsComeBackWithTheShellsAndTheReportOneFollowsTheConsent) {
  const bool consented = ReportConsentStore().Load();
  ReportConsentStore().Save(false);
  AutoKeyboardStore().Save(CoreBridge::LayoutFixSettingsClamp(QStringLiteral(R"({"toggleCombo":{"keyCode":74,"modifiers":6}})")));
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  SmartKeyboardServices::WireInto(features, {[&shell]() -> ShellHotkeys* { return shell ? &shell->Combos() : nullptr; }});
  shell = std::make_unique<AppShell>(features);
  shell->Start();
  QCoreApplication::processEvents();
  const auto registered = [&shell](const char* role) { return shell->Combos().Registered().count(QString::fromLatin1(role)) == 1; };
  ASSERT_TRUE(registered("autoKeyboardToggle"));
  EXPECT_FALSE(registered("reportKeyboard")) << "no consent yet";

  shell->Combos().DisposeAll();
  shell->Combos().RegisterAllCombos();
  EXPECT_TRUE(registered("autoKeyboardToggle"));

  ReportConsentStore().Save(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(registered("reportKeyboard"));
  ReportConsentStore().Save(false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(registered("reportKeyboard"));

  ReportConsentStore().Save(consented);
  shell->Dispose();
  shell.reset();
  TranscriptTimeline::SetSink(nullptr);
}

// The tray names the smart keyboard's undo: its combination while that is registered, else the
// double tap of its modifier while the keyboard runs, in the interface's language.
TEST_F(SmartKeyboardServicesTest, TheTrayNamesTheUndoItsCombinationOrTheDoubleTapOfItsModifier) {
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  SmartKeyboardServices::WireInto(features, {[&shell]() -> ShellHotkeys* { return shell ? &shell->Combos() : nullptr; }});
  shell = std::make_unique<AppShell>(features);
  const auto undoShortcut = [&shell] { return shell->Describe(QStringLiteral("autoKeyboardUndo")).Shortcut.value_or(QString()); };
  AutoKeyboardStore().Save(CoreBridge::LayoutFixSettingsClamp(QStringLiteral(R"({"undo":{"kind":"doubleAlt"}})")));
  EXPECT_EQ(undoShortcut(), QString()) << "the keyboard does not run yet";

  shell->Start();
  QCoreApplication::processEvents();
  EXPECT_EQ(undoShortcut(), QStringLiteral("Alt twice"));

  AutoKeyboardStore().Save(CoreBridge::LayoutFixSettingsClamp(
      QStringLiteral(R"({"undo":{"kind":"combo","combo":{"keyCode":90,"modifiers":6}}})")));
  shell->Combos().RegisterAllCombos();
  EXPECT_EQ(undoShortcut(), QStringLiteral("Ctrl + Alt + Z"));

  shell->Dispose();
  shell.reset();
  TranscriptTimeline::SetSink(nullptr);
}

}  // namespace
