// Hover translation switched on and off from the tray while the program runs: the hold keys work
// while it is on and do nothing once it is off, as after the settings window's switch.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Shell/Hover/HoverServices.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "test_files.h"
#include "tests/Shell/program_on_desk.h"

namespace program_hover_switch {

using namespace Qt::StringLiterals;

class ProgramHoverSwitchTest : public ProgramOnDesk {
 protected:
  const QString file = AppFolders::InRoot(u"hover-settings.json"_s);

  void SetUp() override {
    ProgramOnDesk::SetUp();
    if (QFile::exists(file)) kept = ReadBytes(file);
    // Off, as a first run has it, with Control and Alt as the hold.
    nlohmann::json settings = nlohmann::json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    settings["isEnabled"] = false;
    settings["modifiers"] = 6;
    HoverSettingsStore().Save(QString::fromStdString(settings.dump()));
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    QFile::remove(file);
    if (!kept.isEmpty()) WriteBytes(file, kept);
  }
  bool PanelShown() const {
    HoverPanelWindow* panel = features.Looks.HoverPanel ? features.Looks.HoverPanel() : nullptr;
    return panel != nullptr && panel->IsVisible();
  }
  // Control and Alt held over the text and let go away from it; whether the panel showed meanwhile.
  bool HoldShowsThePanel() {
    driver.SetCursor({130, 110});
    driver.Press(VK_CONTROL);
    driver.Press(VK_MENU);
    driver.WaitInputIdle();
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    while (!shown && clock.elapsed() < 3000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      shown = PanelShown();
    }
    driver.SetCursor({990, 590});
    driver.Release(VK_MENU);
    driver.Release(VK_CONTROL);
    driver.WaitInputIdle();
    QCoreApplication::processEvents();
    return shown;
  }

  QByteArray kept;
};

TEST_F(ProgramHoverSwitchTest, TheTraysSwitchRegistersTheHoldAndLetsItGo) {
  const desk::App notepad = driver.Notepad();
  driver.SetWindowRect(notepad.window, {0, 0, 1000, 600});
  desk::FieldSpec spec;
  spec.text = u"Доброго ранку.";
  spec.rect = {100, 100, 900, 120};
  driver.AddField(notepad.window, spec);
  Start();
  shell->Start();
  ASSERT_EQ(shell->RegisteredShortcut(u"hover"_s), QString());

  shell->OnActionFromMenu(u"hoverToggle"_s);
  ASSERT_TRUE(HoverServices::HoverEnabled());
  EXPECT_NE(shell->RegisteredShortcut(u"hover"_s), QString());
  EXPECT_TRUE(HoldShowsThePanel());

  shell->OnActionFromMenu(u"hoverToggle"_s);
  EXPECT_EQ(shell->RegisteredShortcut(u"hover"_s), QString());
  EXPECT_FALSE(HoldShowsThePanel());
}

}  // namespace program_hover_switch
