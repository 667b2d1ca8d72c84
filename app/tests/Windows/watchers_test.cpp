/*
 * Plays keys, mouse actions and window switches through the simulated desk and checks which of
 * them the watchers report. The watchers' signals fill the fixture's list and counters, and the
 * tests read these after WaitInputIdle, when the input has been worked through. The records that
 * SmartKeyboardKeystrokes builds are checked as well, because their marker is how KeyboardWatcher
 * tells the program's own keys from the rest.
 */
#include <mutex>

#include "Windows/ForegroundChangeWatcher.h"
#include "Windows/KeyboardHookThread.h"
#include "Windows/KeyboardWatcher.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace {

class WatchersTest : public DeskTest {
 protected:
  // Guards keys and mouseDowns. Watch connects its lambdas without a receiver object, so Qt runs
  // them directly in whichever thread emits the signal.
  std::mutex mu;
  std::vector<KeyboardWatcher::KeyEvent> keys;
  int mouseDowns = 0;

  void Watch(KeyboardWatcher& watcher) {
    QObject::connect(&watcher, &KeyboardWatcher::KeyChanged, [this](const KeyboardWatcher::KeyEvent& event) {
      std::lock_guard lock(mu);
      keys.push_back(event);
    });
    QObject::connect(&watcher, &KeyboardWatcher::MouseButtonDown, [this] {
      std::lock_guard lock(mu);
      ++mouseDowns;
    });
  }
};

TEST_F(WatchersTest, RawKeysFromEveryoneWithTheProgramsOwnMarked) {
  driver.Notepad();  // another program has the focus: the watcher is an input sink
  KeyboardWatcher watcher;
  Watch(watcher);
  driver.Tap('A');
  EXPECT_EQ(SmartKeyboardKeystrokes::PostBackspace(), 2u);
  EXPECT_EQ(SmartKeyboardKeystrokes::PostUnicode(QStringLiteral("ж")), 2u);
  // This record has scan code 0xFF and no marker, and it is dropped. The program's own packet also
  // has 0xFF but is kept for its marker, so seven events remain: two each for A, Backspace and the
  // packet, and one foreign packet.
  INPUT overrun = SmartKeyboardKeystrokes::Key('B', true, false);
  overrun.u.ki.wScan = 0xFF;
  overrun.u.ki.dwExtraInfo = 0;
  NativeMethods::SendInput(1, &overrun, sizeof(INPUT));
  driver.InjectAsOtherApp(VK_PACKET, true, 7);
  driver.WaitInputIdle();

  std::lock_guard lock(mu);
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0].VirtualKey, 'A');
  EXPECT_EQ(keys[0].ScanCode, 0x1E);
  EXPECT_TRUE(keys[0].Down);
  EXPECT_FALSE(keys[1].Down);
  EXPECT_FALSE(keys[0].IsOwn);
  EXPECT_EQ(keys[2].VirtualKey, VK_BACK);
  EXPECT_TRUE(keys[2].IsOwn);
  EXPECT_EQ(keys[4].VirtualKey, VK_PACKET);  // a Unicode packet is reported, marked as ours
  EXPECT_EQ(keys[4].ScanCode, 0xFF);
  EXPECT_TRUE(keys[4].IsOwn);
  EXPECT_EQ(keys[6].VirtualKey, VK_PACKET);  // the overrun before it was not; another program's packet is
  EXPECT_FALSE(keys[6].IsOwn);
}

TEST_F(WatchersTest, OnlyMouseButtonPressesCount) {
  KeyboardWatcher watcher;
  Watch(watcher);
  driver.Mouse(MOUSEEVENTF_MOVE);
  driver.Mouse(MOUSEEVENTF_WHEEL, 120);
  driver.Mouse(MOUSEEVENTF_LEFTUP);
  driver.WaitInputIdle();
  {
    // The lock ends with this block, because the slots need mu to record the presses that follow.
    std::lock_guard lock(mu);
    EXPECT_EQ(mouseDowns, 0);
  }
  driver.Mouse(MOUSEEVENTF_XDOWN, 1);
  driver.Mouse(MOUSEEVENTF_RIGHTDOWN);
  driver.WaitInputIdle();
  std::lock_guard lock(mu);
  EXPECT_EQ(mouseDowns, 2);
}

TEST_F(WatchersTest, KeystrokeRecords) {
  EXPECT_EQ(SmartKeyboardKeystrokes::PostUnicode(QString()), 0u);
  // One down and one up for each UTF-16 unit: "a" is one unit and the emoji two, so 3 × 2 = 6.
  EXPECT_EQ(SmartKeyboardKeystrokes::PostUnicode(QStringLiteral("a😀")), 6u);
  const INPUT up = SmartKeyboardKeystrokes::UnicodeKey(u'ж', false);
  EXPECT_EQ(up.u.ki.wVk, 0);
  EXPECT_EQ(up.u.ki.wScan, u'ж');
  // KEYEVENTF_UNICODE (4) with KEYEVENTF_KEYUP (2). The 3 below is KEYEVENTF_KEYUP with
  // KEYEVENTF_EXTENDEDKEY (1).
  EXPECT_EQ(up.u.ki.dwFlags, 6u);
  EXPECT_EQ(up.u.ki.dwExtraInfo, KeyboardInput::Marker);
  EXPECT_EQ(SmartKeyboardKeystrokes::Key(VK_RIGHT, false, true).u.ki.dwFlags, 3u);
  EXPECT_EQ(SmartKeyboardKeystrokes::PostCaretRight(), 2u);
}

TEST_F(WatchersTest, OneForegroundEventPerSwitch) {
  std::atomic<int> changes{0};
  {
    ForegroundChangeWatcher idle;  // ends at once without ever having an event
  }
  ForegroundChangeWatcher watcher;
  QObject::connect(&watcher, &ForegroundChangeWatcher::ForegroundChanged, [&] { ++changes; });
  const auto first = driver.LaunchApp({u"C:\\Program Files\\Zoom\\Zoom.exe", u"Zoom", u"ZoomMain"});
  const auto second = driver.LaunchApp({u"C:\\Program Files\\Zoom\\Zoom.exe", u"Zoom chat", u"ZoomChat"});
  driver.Focus(first.window);
  driver.Focus(first.window);  // no switch, no event
  driver.Focus(second.window);
  driver.WaitInputIdle();
  // Two launches and two real switches. Both windows belong to the same executable, so the event
  // follows the window and not the program.
  EXPECT_EQ(changes, 4);
}

}  // namespace
