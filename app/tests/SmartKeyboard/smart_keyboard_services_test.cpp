// The shell's smart keyboard: built at start over the desk, turned on and off from its toggle.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Shell/SmartKeyboardServices.h"
#include "SmartKeyboard/SmartKeyboardController.h"
#include "Windows/desk_fixture.h"

namespace {

class SmartKeyboardServicesTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    QFile::remove(AppFolders::InRoot(QStringLiteral("autokeyboard.json")));
  }
  void TearDown() override {
    services.DisposeTranslatorAndKeyboard();
    QFile::remove(AppFolders::InRoot(QStringLiteral("autokeyboard.json")));
    DeskTest::TearDown();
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

  SmartKeyboardServices services{std::make_shared<ShellServices>(), {}};
};

TEST_F(SmartKeyboardServicesTest, StartedByTheShellItRepairsAndUndoes) {
  services.StartSmartKeyboard();
  ASSERT_NE(services.Controller(), nullptr);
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
}

TEST_F(SmartKeyboardServicesTest, TheToggleTurnsAnUnsetKeyboardOffAndOnAgain) {
  services.ToggleSmartKeyboard();
  EXPECT_FALSE(StoredEnabled());
  services.ToggleSmartKeyboard();
  EXPECT_TRUE(StoredEnabled());
}

}  // namespace
