// The smart keyboard's rows of the tray as the program starts them on the desk: the combinations
// they show, a switch whose settings cannot be saved, and the system's layout list followed while
// the program runs.
#include <gtest/gtest.h>

#include <QtCore/QFile>

#include "Foundation/AppFolders.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/SmartKeyboard/smart_keyboard_handled.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/Win32/NativeMethods.h"
#include "await_task.h"
#include "test_files.h"
#include "tests/Shell/program_on_desk.h"

namespace smart_keyboard_tray {

using namespace Qt::StringLiterals;

class SmartKeyboardTrayTest : public ProgramOnDesk {
 protected:
  const QString file = AppFolders::InRoot(u"autokeyboard.json"_s);

  void SetUp() override {
    ProgramOnDesk::SetUp();
    QFile::remove(file);
  }
  void TearDown() override {
    ProgramOnDesk::TearDown();
    QFile::remove(file);
    SmartKeyboardAvailabilityStore::Shared().Refresh();  // over the fresh desk's layouts
  }
  void StartProgram() {
    Start();
    shell->Start();
  }
  // The tray row of the action, as the menu shows it now.
  std::optional<TrayItem> Row(const QString& action) {
    for (const TrayItem& item : shell->RefreshMenu()) {
      if (item.ActionId == action) return item;
    }
    return std::nullopt;
  }
  static QString Tr(const char* key) { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }
  // Types the keys as the US layout has them into a new Notepad field and answers what it holds
  // once the smart keyboard has dealt with them.
  QString TypedInNotepad(const char* keys) {
    const desk::App notepad = driver.Notepad();
    const auto field = driver.AddField(notepad.window, {});
    driver.SetAppLayout(notepad.window, 0x04090409);
    driver.WaitInputIdle();
    for (const char* key = keys; *key != 0; ++key) driver.Tap(*key == ' ' ? VK_SPACE : static_cast<UINT>(*key));
    EXPECT_TRUE(SmartKeyboardHandled(*features.Services));
    driver.WaitInputIdle();  // whatever the keyboard typed has reached the field
    return QString::fromStdU16String(driver.FieldText(field));
  }
};

// The keyboard report's row shows its fixed combination while it is registered, and nothing once
// the report consent is withdrawn; the toggle's row shows the combination stored for it.
TEST_F(SmartKeyboardTrayTest, TheRowsShowTheCombinationsRegisteredForThem) {
  WriteBytes(file, R"({"enabled":true,"toggleCombo":{"keyCode":75,"modifiers":6}})");
  StartProgram();
  ASSERT_TRUE(Row(u"reportKeyboard"_s));
  EXPECT_EQ(Row(u"reportKeyboard"_s)->Shortcut.value_or(QString()), u"Ctrl+Alt+Shift+K"_s);
  EXPECT_EQ(Row(u"autoKeyboardToggle"_s).value_or(TrayItem{}).Shortcut.value_or(QString()), u"Ctrl+Alt+K"_s);
  ReportConsentStore().Save(false);
  EXPECT_TRUE(EventsUntil([&] { return !Row(u"reportKeyboard"_s)->Shortcut.has_value(); }))
      << Row(u"reportKeyboard"_s)->Shortcut.value_or(QString()).toStdString();
}

// The tray's switch over a data folder that takes no file: the user is told that the keyboard stays
// as it was, and it does go on repairing.
TEST_F(SmartKeyboardTrayTest, ASwitchThatCannotBeSavedIsToldAndTheKeyboardStaysOn) {
  StartProgram();
  const QByteArray before = QFile::exists(file) ? ReadBytes(file) : QByteArray();
  {
    const ReadOnlyFolder readOnly(AppFolders::Root());
    shell->OnActionFromMenu(u"autoKeyboardToggle"_s);
  }
  EXPECT_EQ(QFile::exists(file) ? ReadBytes(file) : QByteArray(), before);
  EXPECT_TRUE(EventsUntil([&] { return !TrayBalloons().isEmpty(); }));
  EXPECT_EQ(TrayBalloons(), QStringList{Tr("menu.autoKeyboard") + u": "_s + Tr("menu.autoKeyboard.notSaved")});
  EXPECT_EQ(TypedInNotepad("GHBDTN "), u"привет "_s);
}

// A Russian layout added while the program runs: the next word typed in the wrong layout is
// repaired, with no menu or window opened in between.
TEST_F(SmartKeyboardTrayTest, ALayoutAddedWhileRunningIsUsedForTheNextWord) {
  for (const std::int64_t layout : {desk::kRuRu, desk::kUkUa}) driver.RemoveLayout(layout);
  StartProgram();
  ASSERT_EQ(TypedInNotepad("GHBDTN "), u"ghbdtn "_s);
  driver.InstallLayout(desk::kRuRu);
  ASSERT_TRUE(EventsUntil([] { return SmartKeyboardAvailabilityStore::Shared().Current().HasRussianOrUkrainianLayout(); }));
  EXPECT_EQ(TypedInNotepad("GHBDTN "), u"привет "_s);
}

}  // namespace smart_keyboard_tray
