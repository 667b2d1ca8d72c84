/*
 * Plays key presses through the simulated desk and checks what WindowsHotkeys reports, what the
 * focused program still receives and whether the Start menu opens. A combination is taken either
 * as a Windows hotkey or through the keyboard hook, and the tests tell the two apart by the flag
 * RegisterDictation returns or by the keys that were swallowed. Callbacks reach the test through
 * the shell's message window, so results may be read only after Settle. Tests that depend on how
 * long a key is held switch to a manual clock and move it themselves.
 */
#include <functional>
#include <string>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Windows/MessagePump.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/WindowsHotkeys.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace {

class WindowsHotkeysTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    shell = std::make_unique<MessageWindow>(QStringLiteral("Pelkovox.Shell"));
    hotkeys = std::make_unique<WindowsHotkeys>(*shell);
    app = driver.Notepad();
  }
  // WindowsHotkeys was built on a reference to the shell's window, so it has to go first. The desk
  // is taken down last, since both were made while it was up.
  void TearDown() override {
    hotkeys.reset();
    shell.reset();
    DeskTest::TearDown();
  }
  // Lets the desk and the hook thread finish, then runs what reached the shell's window.
  void Settle() {
    driver.WaitInputIdle();
    MessagePump::PumpOnce();
  }
  // The keys the application received, as text: "+32" a down, "-32" an up.
  std::string Typed() {
    // The text covers all keys since the program was launched, so a later check in the same test
    // repeats the earlier keys. Key 0xE8 is left out here and in the chord cases, so the expected
    // strings name only the keys the user played.
    std::string text;
    for (const auto& key : driver.DeliveredKeys(app.window)) {
      if (key.vk == 0xE8) continue;
      text += (key.down ? "+" : "-") + std::to_string(key.vk) + " ";
    }
    return text;
  }
  // Appends to events and ignores the time, for tests where only the order of presses and releases
  // counts.
  std::function<void(bool, std::int64_t)> Record() {
    return [this](bool pressed, std::int64_t) { events += pressed ? "press " : "release "; };
  }

  std::unique_ptr<MessageWindow> shell;
  std::unique_ptr<WindowsHotkeys> hotkeys;
  desk::App app;
  std::string events;
};

// The dictation key hook's cases, played by the user through the whole input pipeline.
TEST_F(WindowsHotkeysTest, DictationChordsSwallowTheirKeyAndReportPressAndRelease) {
  // One row is a key sequence with three expected results: the callbacks, the keys that reached
  // the program and how many times the Start menu opened.
  struct Case {
    const char* name;
    std::function<void(desk::Driver&)> play;
    std::string events;
    std::string typed;
    int startMenu;
  };
  // In the first two rows the program sees only "+91 -91 ", the same as for a lone Win tap in the
  // last row. The tap opens the Start menu and the chords must not, which is why the menu is
  // counted apart from the keys.
  const Case cases[] = {
      {"Win+Space: one press, repeats swallowed, the release at Space's key-up",
       [](desk::Driver& d) {
         d.Press(VK_LWIN);
         d.Press(VK_SPACE);
         d.Repeat(VK_SPACE, 3);
         d.Release(VK_SPACE);
         d.Release(VK_LWIN);
       },
       "press release ", "+91 -91 ", 0},
      {"Win released first: the release at once, Space still swallowed until it is up",
       [](desk::Driver& d) {
         d.Press(VK_LWIN);
         d.Press(VK_SPACE);
         d.Release(VK_LWIN);
         d.Repeat(VK_SPACE, 2);
         d.Release(VK_SPACE);
       },
       "press release ", "+91 -91 ", 0},
      {"Win+Shift+Space is another combination: Space passes",
       [](desk::Driver& d) { d.Chord({VK_LWIN, VK_LSHIFT, VK_SPACE}); }, "", "+91 +160 +32 -32 -160 -91 ", 0},
      {"a lone Win tap still opens the Start menu", [](desk::Driver& d) { d.Tap(VK_LWIN); }, "", "+91 -91 ", 1},
  };
  // The second value is true when the combination goes through the hook. The one registration
  // serves all the rows, so a key state left over from one row would show up in the next.
  auto registration = hotkeys->RegisterDictation(KeyCombo{VK_SPACE, ComboWin}, Record());
  EXPECT_TRUE(registration.second);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // The driver's counts run on through all the rows, so each row is measured from where the last
    // one ended.
    const int startBefore = driver.StartMenuOpens();
    const auto keysBefore = driver.DeliveredKeys(app.window).size();
    c.play(driver);
    Settle();
    EXPECT_EQ(events, c.events);
    std::string typed;
    const auto keys = driver.DeliveredKeys(app.window);
    for (auto i = keysBefore; i < keys.size(); ++i)
      if (keys[i].vk != 0xE8) typed += (keys[i].down ? "+" : "-") + std::to_string(keys[i].vk) + " ";
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(driver.StartMenuOpens() - startBefore, c.startMenu);
  }
  // Windows' own Win+Space never fired: the layout did not move.
  EXPECT_EQ(driver.AppLayout(app.window), desk::kEnUs);
}

TEST_F(WindowsHotkeysTest, EscapeWatchFiresWithAnyModifiersAndSwallows) {
  int escapes = 0;
  auto watch = hotkeys->WatchEscape([&] { ++escapes; });
  driver.Tap(VK_ESCAPE);
  driver.Chord({VK_LCONTROL, VK_ESCAPE});
  Settle();
  EXPECT_EQ(escapes, 2);
  // Only Control reaches the program: both Escapes are swallowed, down and up.
  EXPECT_EQ(Typed(), "+162 -162 ");
}

TEST_F(WindowsHotkeysTest, RecordingTakesTheNextKeyWithWin) {
  std::vector<KeyCombo> recorded;
  auto recorder = hotkeys->RecordWinCombo([&](const KeyCombo& combo) { recorded.push_back(combo); });
  driver.Tap(VK_LWIN);
  Settle();
  EXPECT_TRUE(recorded.empty());
  // The left Alt key is recorded as plain ComboAlt, so a recorded combination doesn't depend on
  // which side was pressed.
  driver.Chord({VK_LWIN, VK_LMENU, 'K'});
  Settle();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0], (KeyCombo{'K', ComboWin | ComboAlt}));
  EXPECT_EQ(Typed(), "+91 -91 +91 +164 -164 -91 ");  // K swallowed, both ways
  EXPECT_EQ(driver.StartMenuOpens(), 1);             // only the lone tap; the mask kept Win+Alt+K quiet
  EXPECT_EQ(driver.MenuBarActivations(), 0);
}

TEST_F(WindowsHotkeysTest, ModifierOnlyWatchReleasesWhenAnotherKeyJoins) {
  std::string seen;
  auto watch = hotkeys->WatchHeld(ComboControl, [&] { seen += "press "; }, [&] { seen += "release "; });
  driver.Press(VK_LCONTROL);
  Settle();
  EXPECT_EQ(seen, "press ");
  // Control is now part of Ctrl+C and no longer held alone, so the release is told at C's press.
  // Letting go of Control afterwards must not tell it a second time.
  driver.Tap('C');
  Settle();
  EXPECT_EQ(seen, "press release ");
  driver.Release(VK_LCONTROL);
  Settle();
  EXPECT_EQ(seen, "press release ");
  // The first watch still holds these modifiers, and a second one for the same combination is
  // refused.
  EXPECT_THROW(hotkeys->WatchHeld(ComboControl, [] {}, [] {}), SystemFailureException);
}

TEST_F(WindowsHotkeysTest, BareSpaceTapTypesAndHoldTriggers) {
  // Time now moves only with Advance, so whether a press is a tap or a hold doesn't depend on how
  // fast the test runs.
  driver.UseManualClock();
  const auto thresholdMs =
      static_cast<std::int64_t>(CoreBridge::DictationPressConstants().HoldThresholdSeconds * 1000);
  std::vector<std::pair<bool, std::int64_t>> seen;
  auto trigger = hotkeys->RegisterBareTrigger(KeyCombo{VK_SPACE, ComboNone}, [&](bool pressed, std::int64_t at) {
    seen.emplace_back(pressed, at);
  });
  driver.Tap(VK_SPACE);
  Settle();
  // The key is already up when the threshold passes. The trigger must have dropped the press by
  // then, or this tap would be reported as a hold.
  driver.Advance(thresholdMs * 2);
  Settle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Typed(), "+32 -32 ");

  driver.Press(VK_SPACE);
  Settle();
  // Read before the clock moves, so this is the moment of the key-down. The callback comes only
  // after the threshold, yet it has to carry this time, so that the wait isn't lost from the hold.
  const auto pressedAt = static_cast<std::int64_t>(NativeMethods::GetTickCount64());
  driver.Advance(thresholdMs);
  Settle();
  driver.Repeat(VK_SPACE, 3);
  driver.Release(VK_SPACE);
  Settle();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(true, pressedAt));
  EXPECT_FALSE(seen[1].first);
  EXPECT_EQ(Typed(), "+32 -32 +32 -32 ");  // one space typed, the repeats swallowed, the key-up passes
  EXPECT_THROW(hotkeys->RegisterBareTrigger(KeyCombo{VK_SPACE, ComboNone}, Record()), SystemFailureException);
}

TEST_F(WindowsHotkeysTest, BareWinHeldMasksTheStartMenu) {
  driver.UseManualClock();
  const auto thresholdMs =
      static_cast<std::int64_t>(CoreBridge::DictationPressConstants().HoldThresholdSeconds * 1000);
  // A combination without a key code consists of its modifiers alone.
  auto trigger = hotkeys->RegisterBareTrigger(KeyCombo{std::nullopt, ComboWin}, Record());
  driver.Press(VK_LWIN);
  Settle();
  driver.Advance(thresholdMs);
  Settle();
  driver.Release(VK_LWIN);
  Settle();
  EXPECT_EQ(events, "press release ");
  EXPECT_EQ(driver.StartMenuOpens(), 0);
  // A tap shorter than the threshold keeps its usual effect, so the mask must apply to holds only.
  driver.Tap(VK_LWIN);
  Settle();
  EXPECT_EQ(driver.StartMenuOpens(), 1);
}

// Windows drops the hook while a combination is held and the user lets go of it unseen; once the
// watchdog has installed the hook again, the next press is a press: the dictation's Win+Space, and
// a push-to-talk key held alone.
TEST_F(WindowsHotkeysTest, AReinstalledHookTakesTheNextPressAfreshAfterAReleaseItNeverSaw) {
  driver.UseManualClock();
  const auto thresholdMs =
      static_cast<std::int64_t>(CoreBridge::DictationPressConstants().HoldThresholdSeconds * 1000);
  struct Case {
    const char* name;
    KeyCombo combo;
    std::vector<UINT> keys;
  };
  const Case cases[] = {
      {"Win+Space", KeyCombo{VK_SPACE, ComboWin}, {VK_LWIN, VK_SPACE}},
      {"Win held alone", KeyCombo{std::nullopt, ComboWin}, {VK_LWIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // A combination with a key goes to the dictation hook and one of modifiers alone to the bare
    // trigger. Both give the same kind of registration, so the rest of the case is shared.
    auto registration = c.combo.KeyCode ? hotkeys->RegisterDictation(c.combo, Record()).first
                                        : hotkeys->RegisterBareTrigger(c.combo, Record());
    const auto hold = [&] {
      for (const UINT key : c.keys) driver.Press(key);
      Settle();
      // Win+Space is told at once, but the bare trigger reports a press only after the threshold,
      // so both are held that long.
      driver.Advance(thresholdMs);
      Settle();
    };
    hold();
    driver.DropKeyboardHooks();
    for (int i = 0; i < 5; ++i) driver.Advance(2000);
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key) driver.Release(*key);
    // Gives the watchdog up to four steps of 2000 ms to install the hook. The check after it also
    // fails if more than one hook is there.
    for (int tick = 0; tick < 4 && driver.KeyboardHookCount() == 0; ++tick) driver.Advance(2000);
    ASSERT_EQ(driver.KeyboardHookCount(), 1);
    Settle();
    // Counted only now, because the release without a hook may itself have opened the Start menu.
    // Only the second hold must leave the count as it is.
    const int startMenu = driver.StartMenuOpens();
    hold();
    for (auto key = c.keys.rbegin(); key != c.keys.rend(); ++key) driver.Release(*key);
    Settle();
    // The held combination's end is told once the hook is back, so nothing stays pressed.
    EXPECT_EQ(events, "press release press release ");
    EXPECT_EQ(driver.StartMenuOpens(), startMenu);
  }
}

TEST_F(WindowsHotkeysTest, RegistrationWithWindowsAndItsRefusals) {
  int pressed = 0;
  auto first = hotkeys->Register(KeyCombo{'D', ComboAlt | ComboControl}, [&] { ++pressed; });
  driver.Chord({VK_LCONTROL, VK_LMENU, 'D'});
  Settle();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(Typed(), "+162 +164 -68 -164 -162 ");  // the hotkey's key-down went to the program only

  // Gives back the refusal, or nullopt when the combination was accepted. The registration made on
  // success isn't kept.
  const auto failure = [&](const KeyCombo& combo) -> std::optional<SystemFailureException> {
    try {
      hotkeys->Register(combo, [] {});
    } catch (const SystemFailureException& e) {
      return e;
    }
    return std::nullopt;
  };
  EXPECT_EQ(failure(KeyCombo{'D', ComboAlt | ComboControl})->Message(),
            QStringLiteral("занято: это сочетание уже занято другим действием приложения"));
  // Disposing twice is allowed, and afterwards the same combination can be registered again.
  first->Dispose();
  first->Dispose();
  EXPECT_FALSE(failure(KeyCombo{'D', ComboAlt | ComboControl}));

  driver.HoldComboAsOtherApp(MOD_SHIFT, VK_F5);
  const auto held = failure(KeyCombo{VK_F5, ComboShift});
  ASSERT_TRUE(held);
  // 1409 is ERROR_HOTKEY_ALREADY_REGISTERED. It marks a combination held by another program, while
  // one held by this program is refused with a message of its own, as above.
  EXPECT_EQ(held->WindowsCode(), 1409);
  EXPECT_TRUE(WindowsHotkeys::IsSystemHotkeyConflict(*held));
  // A plain key without modifiers is refused here, yet RegisterBareTrigger takes the same F9
  // below.
  EXPECT_EQ(failure(KeyCombo{VK_F9, ComboNone})->Kind(), SystemFailureKind::NotAvailable);
  EXPECT_EQ(failure(KeyCombo{})->Message(),
            QStringLiteral("система такого здесь не умеет: сочетание пустое: ни клавиши, ни модификаторов"));
  EXPECT_THROW(hotkeys->Register(KeyCombo{'Q', ComboAlt}, nullptr), std::invalid_argument);
  EXPECT_NO_THROW(hotkeys->RegisterBareTrigger(KeyCombo{VK_F9, ComboNone}, Record()));

  EXPECT_FALSE(hotkeys->CanRegister(KeyCombo{VK_F5, ComboShift}));
  EXPECT_TRUE(hotkeys->CanRegister(KeyCombo{0x75, ComboShift}));
  EXPECT_TRUE(hotkeys->CanRegister(KeyCombo{VK_SPACE, ComboWin}));
  // The two questions are independent. Win+Space can be registered and still might conflict, while
  // Shift+F5 is held by another program and isn't counted as a likely conflict.
  EXPECT_TRUE(hotkeys->MightConflict(KeyCombo{VK_SPACE, ComboWin}));
  EXPECT_FALSE(hotkeys->MightConflict(KeyCombo{VK_F5, ComboShift}));
}

TEST_F(WindowsHotkeysTest, AHotkeyHeldElsewhereGoesThroughTheHook) {
  driver.HoldComboAsOtherApp(MOD_WIN, 'J');
  auto [registration, viaHook] = hotkeys->RegisterDictation(KeyCombo{'J', ComboWin}, Record());
  EXPECT_TRUE(viaHook);
  driver.Chord({VK_LWIN, 'J'});
  Settle();
  EXPECT_EQ(events, "press release ");
  // Nobody holds this combination, so it is registered with Windows and the hook isn't needed.
  auto [plain, plainViaHook] = hotkeys->RegisterDictation(KeyCombo{'D', ComboAlt | ComboControl}, Record());
  EXPECT_FALSE(plainViaHook);
}

TEST_F(WindowsHotkeysTest, ModifierOnlyHotkeysFallBackToTheHookWhenWindowsRefusesThem) {
  int pressed = 0;
  auto registration = hotkeys->Register(KeyCombo{std::nullopt, ComboControl | ComboShift}, [&] { ++pressed; });
  driver.Press(VK_LCONTROL);
  driver.Press(VK_LSHIFT);
  driver.Release(VK_LSHIFT);
  driver.Release(VK_LCONTROL);
  Settle();
  EXPECT_EQ(pressed, 1);
  // The fallback occupies the combination in the hook, so a watch on the same modifiers is refused
  // as a duplicate.
  EXPECT_THROW(hotkeys->WatchHeld(ComboControl | ComboShift, [] {}, [] {}), SystemFailureException);
}

TEST(WindowsHotkeyDefaults, TheTable) {
  const auto plain = WindowsHotkeyDefaults::All(false);
  ASSERT_EQ(plain.size(), 6u);
  EXPECT_EQ(plain[0], (WindowsHotkeyDefaults::Entry{QStringLiteral("plainDictation"), QStringLiteral("d"), 6}));
  EXPECT_EQ(plain[5], (WindowsHotkeyDefaults::Entry{QStringLiteral("reportLastDictation"), QStringLiteral("b"), 14}));
  // With true the first entry moves to the space key with modifiers 1, and the second entry's 7 is
  // the 6 of the plain table's first entry with that 1 added.
  const auto winSpace = WindowsHotkeyDefaults::All(true);
  EXPECT_EQ(winSpace[0], (WindowsHotkeyDefaults::Entry{QStringLiteral("plainDictation"), QStringLiteral("space"), 1}));
  EXPECT_EQ(winSpace[1].Modifiers, 7u);
}

}  // namespace
