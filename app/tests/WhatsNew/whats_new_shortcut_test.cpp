// The shortcut label the demonstrations and what's new show: the smart keyboard's conversion only
// while its combination is registered, other actions as the menu spells them.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/Demonstrations/WhatsNewControl.h"
#include "Windows/MessageWindow.h"
#include "Windows/desk_fixture.h"

namespace {

using namespace Qt::StringLiterals;

// Builds a real chain of window, hotkeys and shell combinations. Each part refers to the one
// before it, so TearDown releases them in reverse, before the desk fixture goes.
class DemoShortcutTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // The settings file lives in the program's root folder, not in a folder of this test, so it is
    // removed before and after to keep settings from leaking between tests.
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    window = std::make_unique<MessageWindow>(u"Pelkovox.Shell"_s);
    hotkeys = std::make_unique<WindowsHotkeys>(*window);
    ShellHotkeys::Wiring wiring;
    wiring.Hotkeys = hotkeys.get();
    wiring.OnAction = [](const QString&) {};
    combos = std::make_unique<ShellHotkeys>(std::move(wiring));
  }
  void TearDown() override {
    combos.reset();
    hotkeys.reset();
    window.reset();
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    DeskTest::TearDown();
  }

  std::unique_ptr<MessageWindow> window;
  std::unique_ptr<WindowsHotkeys> hotkeys;
  std::unique_ptr<ShellHotkeys> combos;
};

TEST_F(DemoShortcutTest, TheConversionIsShownOnlyWhileItsCombinationIsRegistered) {
  AutoKeyboardStore store;
  // Starts from what the store loads with no file present and changes one field, so the other
  // settings stay as they were.
  nlohmann::json settings = nlohmann::json::parse(store.Load().toStdString());
  const nlohmann::json combo = {{"keyCode", 75}, {"modifiers", 3}};
  settings["convertSelectionCombo"] = combo;
  store.Save(QString::fromStdString(settings.dump()));
  // Storing a combination does not register it, so the label must stay empty until RegisterStored
  // has run.
  EXPECT_EQ(WhatsNewControl::DemoShortcut(combos.get(), u"autoKeyboardConvert"_s), u""_s) << "stored, not registered";
  combos->RegisterStored(u"autoKeyboardConvert"_s, combo, u"autoKeyboardConvert"_s);
  EXPECT_EQ(WhatsNewControl::DemoShortcut(combos.get(), u"autoKeyboardConvert"_s),
            ShellHotkeys::Describe(KeyCombo{75, 3}, false));
  // An action with no combination gives an empty label, not an error.
  EXPECT_EQ(WhatsNewControl::DemoShortcut(combos.get(), u"nothingBound"_s), u""_s);
}

}  // namespace
