// The combinations recorded in the settings window as the program opens it: the shell registers a
// recorded key anew, so a key another program held at the start stops being refused once the user
// records a free one; a refused press key shared by two modes is refused for both; a key without a
// name caught with the Windows key is refused; and showing the smart keyboard's section in the open
// window reads the keyboard's layouts again.
#include "settings_program_fixture.h"

#include "Windows/KeyCombo.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/Win32/Desk/LayoutTables.h"

namespace settings_program_hotkeys {

using namespace Qt::StringLiterals;

// The desk's hotkey modifier bits of a stored combination's.
UINT DeskModifiers(std::uint32_t modifiers) {
  UINT bits = 0;
  if (modifiers & ComboAlt) bits |= MOD_ALT;
  if (modifiers & ComboControl) bits |= MOD_CONTROL;
  if (modifiers & ComboShift) bits |= MOD_SHIFT;
  if (modifiers & ComboWin) bits |= MOD_WIN;
  return bits;
}

class SettingsProgramHotkeysTest : public settings_program_fixture::SettingsProgramFixture {
 protected:
  void TearDown() override {
    SettingsProgramFixture::TearDown();
    QFile::remove(AppFolders::InRoot(u"subtitle-hotkey.json"_s));
  }
};

TEST_F(SettingsProgramHotkeysTest, ARecordedFreeCombinationReplacesTheOneAnotherProgramHeld) {
  struct Case {
    const char* role;
    const char* section;
    std::optional<QString> tab;
    int key;
  };
  const Case cases[] = {
      {"copyLastDictation", "dictation", u"plain"_s, Qt::Key_J},
      {"startStop", "recording", u"general"_s, Qt::Key_K},
  };
  for (const Case& c : cases) {
    const std::optional<KeyCombo> atStart = ShellHotkeys::ConfiguredShortcut(QString::fromLatin1(c.role));
    ASSERT_TRUE(atStart && atStart->KeyCode) << c.role;
    driver.HoldComboAsOtherApp(DeskModifiers(atStart->Modifiers), *atStart->KeyCode);
  }
  for (const Case& c : cases) {
    const QString role = QString::fromLatin1(c.role);
    ASSERT_NO_FATAL_FAILURE(Open(QString::fromLatin1(c.section), c.tab));
    ASSERT_TRUE(shell->Combos().Refused().count(role)) << c.role << ": held by another program at the start";
    settings->recorderClicked(role);
    ASSERT_NE(settings->Recorder(role), nullptr) << c.role;
    ASSERT_TRUE(settings->Recorder(role)->Listening()) << c.role;
    EXPECT_TRUE(settings->recorderKeyDown(role, c.key, (Qt::ControlModifier | Qt::AltModifier).toInt())) << c.role;
    const std::optional<KeyCombo> recorded = ShellHotkeys::ConfiguredShortcut(role);
    ASSERT_TRUE(recorded && recorded->KeyCode) << c.role;
    EXPECT_EQ(*recorded->KeyCode, static_cast<std::uint32_t>(c.key)) << c.role;
    EXPECT_FALSE(shell->Combos().Refused().count(role)) << c.role << ": the recorded key is registered anew";
    EXPECT_TRUE(shell->Combos().Registered().count(role)) << c.role;
  }
}

// Another program holds the plain dictation's key at the start: its hold and its tap share that
// key, so both are told refused.
TEST_F(SettingsProgramHotkeysTest, ARefusedSharedPressKeyIsRefusedForBothModes) {
  const std::optional<KeyCombo> plain = ShellHotkeys::ConfiguredShortcut(u"plainDictation"_s);
  ASSERT_TRUE(plain && plain->KeyCode && plain->Modifiers != ComboNone);
  driver.HoldComboAsOtherApp(DeskModifiers(plain->Modifiers), *plain->KeyCode);
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  EXPECT_TRUE(shell->Combos().Refused().count(u"pushToTalk"_s));
  EXPECT_TRUE(shell->Combos().Refused().count(u"secretary"_s));
}

// The Windows key held with a key that has no name (a comma) is refused as the window
// refuses such a key: nothing is stored that the recorder would call "not set", and it goes on
// listening for another.
TEST_F(SettingsProgramHotkeysTest, AWindowsKeyCombinationWithAKeyWithoutANameIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  const QString role = u"copyLastDictation"_s;
  const std::optional<KeyCombo> before = ShellHotkeys::ConfiguredShortcut(role);
  settings->recorderClicked(role);
  ASSERT_NE(settings->Recorder(role), nullptr);
  driver.Chord({VK_LWIN, 0xBC});  // VK_OEM_COMMA
  ASSERT_TRUE(EventsUntil([&] { return settings->Recorder(role)->Message() == Text("keyCombo.unsupportedKey"); }));
  EXPECT_TRUE(settings->Recorder(role)->Listening());
  EXPECT_EQ(ShellHotkeys::ConfiguredShortcut(role), before);
  driver.Chord({VK_LWIN, 'J'});
  ASSERT_TRUE(EventsUntil([&] { return !settings->Recorder(role)->Listening(); }));
  EXPECT_EQ(ShellHotkeys::ConfiguredShortcut(role), (KeyCombo{'J', ComboWin}));
}

// The layouts change behind the program's back while its window shows another section: showing the
// smart keyboard's section reads them again.
TEST_F(SettingsProgramHotkeysTest, ShowingTheSmartKeyboardSectionReadsTheLayoutsAgain) {
  ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
  SmartKeyboardAvailabilityStore& store = SmartKeyboardAvailabilityStore::Shared();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  ASSERT_TRUE(store.Current().HasRussianOrUkrainianLayout());
  driver.RemoveLayout(desk::kRuRu);
  driver.RemoveLayout(desk::kUkUa);
  QCoreApplication::processEvents();
  ASSERT_TRUE(store.Current().HasRussianOrUkrainianLayout()) << "nothing read the layouts yet";
  settings->Show(u"autoKeyboard"_s);
  EXPECT_TRUE(EventsUntil([&] { return !store.Current().HasRussianOrUkrainianLayout(); }));
  driver.InstallLayout(desk::kRuRu);
  driver.InstallLayout(desk::kUkUa);
  QThreadPool::globalInstance()->waitForDone();
  store.Refresh();
}

}  // namespace settings_program_hotkeys
