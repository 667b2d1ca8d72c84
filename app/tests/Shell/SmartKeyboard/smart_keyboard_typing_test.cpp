// The program's own smart keyboard on the desk while the user types on: a word mended with
// Backspace is repaired as it stands in the field, a word the smart keyboard could not follow to
// its start is left as typed, and the undo's own combination takes a repair back.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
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
  desk::u32 NewField() { return FieldIn(driver.Notepad().window); }
  desk::u32 FieldIn(HWND window, const desk::FieldSpec& spec = {}) {
    const auto field = driver.AddField(window, spec);
    driver.SetAppLayout(window, 0x04090409);
    driver.WaitInputIdle();
    return field;
  }
  void Handled() { ASSERT_TRUE(SmartKeyboardHandled(*features.Services)); }
  // Keeps the interface thread running for a while, as the user takes a moment.
  static void Linger(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  std::string Injected(HWND window) {
    std::string keys;
    for (const desk::DeliveredKey& key : driver.DeliveredKeys(window)) {
      if (key.injected && key.down) keys += std::to_string(key.vk) + ' ';
    }
    return keys;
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

// The tray's "Undo the last correction": the presses on the tray icon and on the menu's row are
// no click into the repaired field, and the row takes the repair back.
TEST_F(SmartKeyboardTypingTest, TheTraysUndoRowTakesTheLastRepairBack) {
  Start();
  const desk::App taskbar = driver.LaunchApp({u"C:\\Windows\\explorer.exe", u"", u"Shell_TrayWnd"});
  driver.SetWindowRect(taskbar.window, RECT{0, 1040, 1920, 1080});
  const auto field = NewField();
  Tap("GHBDTN ");
  ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"привет "; })) << Shown(field);
  Handled();
  driver.SetCursor({1800, 1060});
  for (int press = 0; press < 2; ++press) {
    driver.Mouse(MOUSEEVENTF_LEFTDOWN);
    driver.Mouse(MOUSEEVENTF_LEFTUP);
  }
  driver.WaitInputIdle();
  Handled();
  shell->OnMenuAction(u"autoKeyboardUndo"_s);
  EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn "; })) << Shown(field);
}

// The user clicks another window right after a word's end or a double Shift: the repair and the
// undo were decided for the field the user typed in, and go nowhere else. Counted over rounds, as
// the order of the two is a race. The window comes to the front once the press has passed the
// hooks, as a click brings it there. One round in twenty may still lose: a click that lands in the
// moment between the last look at the field in front and the keys' sending takes them along, on
// any system (seen about once in 1,400 rounds under heavy load; a program that does not look
// loses about one round in three).
TEST_F(SmartKeyboardTypingTest, ARepairOrAnUndoGoesOnlyIntoTheFieldItWasDecidedFor) {
  struct Other {
    const char* name;
    std::function<HWND()> open;
  };
  const std::vector<Other> others = {
      {"a readable field", [&] { const HWND w = driver.Notepad().window; FieldIn(w, {.text = u"dir C:\\work"}); return w; }},
      {"a window without automation", [&] { const HWND w = driver.Notepad().window; FieldIn(w, {.text = u"dir C:\\work"}); driver.WithoutUia(w); return w; }},
      {"a password field", [&] { const HWND w = driver.Notepad().window; FieldIn(w, {.password = true, .textPattern = false}); return w; }},
      {"a console", [&] { const HWND w = driver.Console().window; FieldIn(w, {.text = u"C:\\>dir C:\\work"}); return w; }},
  };
  const auto clickInto = [&](HWND window) {
    driver.Mouse(MOUSEEVENTF_LEFTDOWN);
    driver.WaitInputIdle();
    driver.Focus(window);
    driver.Mouse(MOUSEEVENTF_LEFTUP);
  };
  Start();
  int repairsElsewhere = 0, undosElsewhere = 0;
  for (int round = 0; round < 20; ++round) {
    const Other& other = others[round % others.size()];
    SCOPED_TRACE(other.name);
    HWND elsewhere = other.open();
    NewField();
    Tap("GHBDTN ");
    clickInto(elsewhere);
    Handled();
    driver.WaitInputIdle();
    if (!Injected(elsewhere).empty()) ++repairsElsewhere;

    elsewhere = other.open();
    const auto repaired = NewField();
    Tap("GHBDTN ");
    ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(repaired) == u"привет "; })) << Shown(repaired);
    Handled();
    driver.Tap(VK_SHIFT);
    driver.Tap(VK_SHIFT);
    clickInto(elsewhere);
    Handled();
    driver.WaitInputIdle();
    if (!Injected(elsewhere).empty()) ++undosElsewhere;
  }
  EXPECT_LE(repairsElsewhere, 1) << "rounds of 20 whose repair went into the other window";
  EXPECT_LE(undosElsewhere, 1) << "rounds of 20 whose undo went into the other window";
}

// The conversion's and the undo's combinations: their keys are typed once the user has let go of
// the combination's Ctrl and Alt, which would otherwise turn them into the application's commands.
TEST_F(SmartKeyboardTypingTest, TheCombinationsEditsWaitUntilTheirModifiersAreReleased) {
  struct Case {
    const char* name;
    const char16_t* settings;
    const char* typed;
    std::u16string before;
    UINT key;
    std::u16string after;
  };
  const Case cases[] = {
      {"the conversion", u"{\"convertSelectionCombo\":{\"keyCode\":88,\"modifiers\":6}}", "VBH", u"vbh", 'X', u"мир"},
      {"the undo", u"{\"undo\":{\"kind\":\"combo\",\"combo\":{\"keyCode\":90,\"modifiers\":6}}}", "GHBDTN ", u"привет ", 'Z',
       u"ghbdtn "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoKeyboardStore().Save(CoreBridge::LayoutFixSettingsClamp(QString::fromUtf16(c.settings)));
    Start();
    const desk::App notepad = driver.Notepad();
    const auto field = FieldIn(notepad.window);
    Tap(c.typed);
    ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field) == c.before; })) << Shown(field);
    Handled();
    driver.Press(VK_LCONTROL);
    driver.Press(VK_LMENU);
    driver.Press(c.key);
    Linger(400);
    driver.Release(c.key);
    driver.Release(VK_LMENU);
    driver.Release(VK_LCONTROL);
    EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == c.after; })) << Shown(field);
    // What the user held when the program's first key reached the application.
    bool control = false, alt = false, seen = false;
    for (const desk::DeliveredKey& key : driver.DeliveredKeys(notepad.window)) {
      if (key.injected) {
        seen = true;
        break;
      }
      if (key.vk == VK_LCONTROL) control = key.down;
      if (key.vk == VK_LMENU) alt = key.down;
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(control) << "Ctrl held at the first injected key";
    EXPECT_FALSE(alt) << "Alt held at the first injected key";
    features.Services->DisposeTranslatorAndKeyboard();
    shell.reset();
  }
}

// Only the undo modifier tapped alone undoes: Shift tapped twice while Alt or Ctrl is held steps
// the system's layouts, and Alt tapped twice with Shift held is no double Alt either.
TEST_F(SmartKeyboardTypingTest, OnlyTheUndoModifierTappedAloneUndoes) {
  struct Case {
    const char* name;
    const char16_t* undo;
    UINT held, tapped;
  };
  const Case cases[] = {
      {"Left Alt held, Shift Shift", u"doubleShift", VK_LMENU, VK_SHIFT},
      {"Left Ctrl held, Shift Shift", u"doubleShift", VK_LCONTROL, VK_SHIFT},
      {"Right Alt held, Shift Shift", u"doubleShift", VK_RMENU, VK_SHIFT},
      {"Shift held, Alt Alt", u"doubleAlt", VK_LSHIFT, VK_LMENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoKeyboardStore().Save(CoreBridge::LayoutFixSettingsClamp(u"{\"undo\":{\"kind\":\""_s + QString::fromUtf16(c.undo) + u"\"}}"_s));
    Start();
    const auto field = NewField();
    Tap("GHBDTN ");
    ASSERT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"привет "; })) << Shown(field);
    driver.Press(c.held);
    driver.Tap(c.tapped);
    driver.Tap(c.tapped);
    driver.Release(c.held);
    Handled();
    EXPECT_EQ(driver.FieldText(field), u"привет ") << Shown(field);
    // The same modifier tapped alone still takes the repair back.
    driver.Tap(c.tapped);
    driver.Tap(c.tapped);
    EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ghbdtn "; })) << Shown(field);
    features.Services->DisposeTranslatorAndKeyboard();
    shell.reset();
  }
}

// With Caps Lock on a word typed in the wrong layout is repaired in capitals, in a field that can
// be read back and in a console alike, and the undo gives back exactly what was typed.
TEST_F(SmartKeyboardTypingTest, AWordTypedWithCapsLockIsRepairedInCapitalsAndUndoneAsTyped) {
  Start();
  driver.Tap(VK_CAPITAL);
  for (const bool console : {false, true}) {
    SCOPED_TRACE(console ? "a console" : "Notepad");
    const auto field = FieldIn(console ? driver.Console().window : driver.Notepad().window);
    Tap("GHBDTN ");
    EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"ПРИВЕТ "; })) << Shown(field);
    Handled();
    driver.Tap(VK_SHIFT);
    driver.Tap(VK_SHIFT);
    EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"GHBDTN "; })) << Shown(field);
    Handled();
  }
  driver.Tap(VK_CAPITAL);
}

// A modifier let go where the program cannot hear it (on the secure desktop: Win+L, Ctrl+Alt+Del,
// an elevation prompt) is not held: the next word is typing, not a shortcut.
TEST_F(SmartKeyboardTypingTest, AModifierReleasedUnheardIsNotTakenAsHeld) {
  Start();
  for (const UINT modifier : {VK_LWIN, VK_LCONTROL, VK_LMENU}) {
    SCOPED_TRACE(modifier);
    const auto field = NewField();
    driver.Press(modifier);
    driver.ReleaseUnheard(modifier);
    Tap("GHBDTN ");
    EXPECT_TRUE(EventsUntil([&] { return driver.FieldText(field) == u"привет "; })) << Shown(field);
    Handled();
  }
}

}  // namespace smart_keyboard_typing_test
