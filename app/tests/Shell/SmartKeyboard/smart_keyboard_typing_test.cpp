// The program's own smart keyboard on the desk while the user types on: a word mended with
// Backspace is repaired as it stands in the field, a word the smart keyboard could not follow to
// its start is left as typed, and the undo's own combination takes a repair back.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Shell/AppShell.h"
#include "Shell/SmartKeyboard/smart_keyboard_handled.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace smart_keyboard_typing_test {

using namespace Qt::StringLiterals;

class SmartKeyboardTypingTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    // Lexicons without words: the core keeps them in place of whatever an earlier test loaded.
    QByteArray empty(36, '\0');
    empty[0] = 3;
    for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
      ASSERT_TRUE(CoreBridge::LayoutFixLexiconLoad(language, empty)) << language.toStdString();
    }
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
  }
  // Starts the program's smart keyboard with the settings stored before it.
  void Start() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    features.Services->StartSmartKeyboard();
  }
  void TearDown() override {
    if (features.Services) features.Services->DisposeTranslatorAndKeyboard();
    shell.reset();
    QThreadPool::globalInstance()->waitForDone();
    QFile::remove(AppFolders::InRoot(u"autokeyboard.json"_s));
    DeskTest::TearDown();
  }

  // A new Notepad's field, typed into in the US layout.
  desk::u32 NewField() {
    const desk::App notepad = driver.Notepad();
    const auto field = driver.AddField(notepad.window, {});
    driver.SetAppLayout(notepad.window, 0x04090409);
    driver.WaitInputIdle();
    return field;
  }
  std::string Shown(desk::u32 field) { return QString::fromStdU16String(driver.FieldText(field)).toStdString(); }

  // Taps the keys as the US layout has them; '<' is Backspace.
  void Tap(const std::string& keys) {
    for (const char key : keys) {
      driver.Tap(key == ' ' ? VK_SPACE : key == '<' ? VK_BACK : static_cast<UINT>(key));
    }
  }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(SmartKeyboardTypingTest, AWordMendedWithBackspaceIsRepairedAsItStandsAndALostWordIsLeftAsTyped) {
  // Each case ends with a word typed in the wrong layout, which is repaired once the smart
  // keyboard has handled every key before it.
  const std::string ghbdtn = "GHBDTN";
  struct Case {
    const char* name;
    std::string keys;
    std::u16string shown;
  };
  std::string overlong;
  for (int i = 0; i < 11; ++i) overlong += ghbdtn;
  const std::vector<Case> cases = {
      {"a key taken back inside the word", "GHBDTM<N ", u"привет "},
      {"two keys taken back and typed again", "GHBDQQ<<TN ", u"привет "},
      // The space taken back: the next keys continue a word whose start it never saw.
      {"back into the word before", "HELLO <GHBDTN GHBDTN ", u"helloghbdtn привет "},
      {"a word longer than it follows", overlong + " GHBDTN ", QString::fromStdString(overlong).toLower().toStdU16String() + u" привет "},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto field = NewField();
    Tap(c.keys);
    EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == c.shown; })) << Shown(field);
    // The repair's layout switch is done before the next field comes to the front.
    ASSERT_TRUE(SmartKeyboardHandled(*features.Services));
  }
}

// The undo set to a combination: pressing it right after a repair takes the repair back, its own
// keys being no typing that moves the text on.
TEST_F(SmartKeyboardTypingTest, TheUndosCombinationTakesTheRepairBack) {
  AutoKeyboardStore().Save(
      CoreBridge::LayoutFixSettingsClamp(u"{\"undo\":{\"kind\":\"combo\",\"combo\":{\"keyCode\":90,\"modifiers\":6}}}"_s));
  Start();
  const auto field = NewField();
  Tap("GHBDTN ");
  ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"привет "; })) << Shown(field);
  driver.Chord({VK_LCONTROL, VK_LMENU, 'Z'});
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn "; })) << Shown(field);
}

}  // namespace smart_keyboard_typing_test
