#include <atomic>
#include <mutex>
#include <thread>

#include "Windows/KeyboardHookThread.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

namespace {

using KeyEvent = KeyboardHookThread::KeyEvent;

class KeyboardHookThreadTest : public DeskTest {
 protected:
  // Records what the listener sees; swallows the keys in `swallow`.
  KeyboardHookThread::Listener Recorder(std::vector<KeyEvent>& seen, std::vector<std::uint32_t> swallow = {}) {
    return std::make_shared<std::function<bool(const KeyEvent&)>>([&seen, swallow](const KeyEvent& event) {
      seen.push_back(event);
      return std::find(swallow.begin(), swallow.end(), event.Key) != swallow.end();
    });
  }
  static std::vector<std::pair<std::uint32_t, bool>> Keys(const std::vector<KeyEvent>& events) {
    std::vector<std::pair<std::uint32_t, bool>> keys;
    for (const auto& e : events) keys.emplace_back(e.Key, e.Down);
    return keys;
  }
};

TEST_F(KeyboardHookThreadTest, ListenersSeeTheDesktopsKeysButNotTheProgramsOwn) {
  const auto app = driver.Notepad();
  KeyboardHookThread hooks;
  std::vector<KeyEvent> first, second;
  hooks.Add(Recorder(first, {'A'}));
  hooks.Add(Recorder(second));

  driver.Press(VK_LSHIFT);
  driver.Tap('A');
  driver.Release(VK_LSHIFT);
  driver.Press('B');
  driver.Repeat('B', 1);
  driver.Release('B');
  driver.Press('B');
  driver.Release('B');
  INPUT own[2] = {KeyboardInput::Key('C', true), KeyboardInput::Key('C', false)};
  NativeMethods::SendInput(2, own, sizeof(INPUT));
  driver.InjectAsOtherApp('D', true, 0x1234);
  driver.InjectAsOtherApp('D', false, KeyboardInput::Marker + 1);
  driver.WaitInputIdle();

  // Every listener is called, even after one swallowed; the program's own keys reach none.
  EXPECT_EQ(Keys(first), Keys(second));
  EXPECT_EQ(Keys(second), (std::vector<std::pair<std::uint32_t, bool>>{
                              {VK_LSHIFT, true}, {'A', true}, {'A', false}, {VK_LSHIFT, false}, {'B', true},
                              {'B', true}, {'B', false}, {'B', true}, {'B', false}, {'D', true}, {'D', false}}));
  EXPECT_EQ(second[0].Modifiers, 4u);  // Shift's own key-down counts
  EXPECT_EQ(second[1].Modifiers, 4u);
  EXPECT_EQ(second[3].Modifiers, 0u);  // its key-up does not
  EXPECT_FALSE(second[4].Repeat);
  EXPECT_TRUE(second[5].Repeat);
  EXPECT_FALSE(second[7].Repeat);  // a new press after the key-up
  // The swallowed A never reached the application; the program's own C and the other keys did.
  const auto delivered = driver.DeliveredKeys(app.window);
  EXPECT_EQ(std::count_if(delivered.begin(), delivered.end(), [](const auto& k) { return k.vk == 'A'; }), 0);
  EXPECT_EQ(std::count_if(delivered.begin(), delivered.end(), [](const auto& k) { return k.vk == 'C'; }), 2);
}

TEST_F(KeyboardHookThreadTest, RestartForgetsModifiersHeldBeforeIt) {
  KeyboardHookThread hooks;
  std::vector<KeyEvent> seen;
  hooks.Add(Recorder(seen));
  driver.Press(VK_LCONTROL);
  driver.WaitInputIdle();
  hooks.Restart();
  driver.Tap('K');
  driver.Press(VK_LCONTROL);
  driver.WaitInputIdle();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].Modifiers, 0u);
  EXPECT_EQ(seen[3].Modifiers, 2u);
  EXPECT_FALSE(seen[3].Repeat);
}

TEST_F(KeyboardHookThreadTest, ADroppedHookIsReinstalledByTheWatchdog) {
  driver.UseManualClock();
  driver.SetHookTimeout(50, 1);
  std::vector<QString> log;
  std::mutex logMu;
  KeyboardHookThread hooks([&](const QString& line) {
    std::lock_guard lock(logMu);
    log.push_back(line);
  });

  // A listener slower than Windows waits for: Windows gives up on the hook and drops it silently.
  // The first call returns only once the hook is gone, however slow or busy the machine is.
  std::atomic<int> calls{0};
  hooks.Add(std::make_shared<std::function<bool(const KeyEvent&)>>([&](const KeyEvent&) {
    if (++calls == 1)
      while (driver.KeyboardHookCount() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return false;
  }));
  driver.Tap('A');
  EXPECT_EQ(driver.KeyboardHookCount(), 0);
  // From here on no call may be dropped for being slow: only the missing hook is under test.
  driver.SetHookTimeout(60000, 1);

  for (int i = 0; i < 5; ++i) driver.Advance(2000);
  driver.Tap('B');  // typed while no hook sees it
  driver.WaitInputIdle();
  const int beforeProbe = calls;
  driver.Advance(2000);  // the probe goes out and nobody answers it
  EXPECT_EQ(driver.KeyboardHookCount(), 0);
  for (int tick = 0; tick < 3 && driver.KeyboardHookCount() == 0; ++tick) driver.Advance(2000);
  EXPECT_EQ(driver.KeyboardHookCount(), 1);
  {
    std::lock_guard lock(logMu);
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("клавиатура: сторож переустановил хук после отсутствия ответа на пробу")}));
  }
  driver.Tap('C');
  driver.WaitInputIdle();
  EXPECT_EQ(calls, beforeProbe + 2);
}

TEST_F(KeyboardHookThreadTest, MouseAloneProbesAtMostEveryTenSecondsAndALivingHookAnswers) {
  driver.UseManualClock();
  std::vector<QString> log;
  KeyboardHookThread hooks([&](const QString& line) { log.push_back(line); });
  const auto app = driver.Notepad();
  for (int i = 0; i < 15; ++i) {
    driver.Mouse(MOUSEEVENTF_MOVE);
    driver.WaitInputIdle();
    driver.Advance(2000);
  }
  driver.WaitInputIdle();
  const auto keys = driver.DeliveredKeys(app.window);
  const auto probes = std::count_if(keys.begin(), keys.end(), [](const auto& k) { return k.vk == 0xE8 && k.down; });
  EXPECT_GE(probes, 2);
  EXPECT_LE(probes, 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(driver.KeyboardHookCount(), 1);
}

TEST_F(KeyboardHookThreadTest, AThrowingListenerCostsOnlyItsKey) {
  const auto app = driver.Notepad();
  KeyboardHookThread hooks;
  std::vector<KeyEvent> seen;
  hooks.Add(std::make_shared<std::function<bool(const KeyEvent&)>>([](const KeyEvent& event) -> bool {
    if (event.Key == 'X') throw std::runtime_error("listener failed");
    return false;
  }));
  hooks.Add(Recorder(seen));
  driver.Tap('X');
  driver.Tap('Y');
  EXPECT_EQ(Keys(seen), (std::vector<std::pair<std::uint32_t, bool>>{{'Y', true}, {'Y', false}}));
  EXPECT_EQ(driver.DeliveredKeys(app.window).size(), 4u);  // the failing key passed on, as Windows does
  EXPECT_EQ(driver.KeyboardHookCount(), 1);
}

TEST_F(KeyboardHookThreadTest, InvokeRethrowsAndFailsAfterDispose) {
  KeyboardHookThread hooks;
  EXPECT_THROW(hooks.Invoke([] { throw std::runtime_error("inside"); }), std::runtime_error);
  int ran = 0;
  hooks.Invoke([&] { hooks.Invoke([&] { ++ran; }); });  // inline on the hook thread
  EXPECT_EQ(ran, 1);
  hooks.Dispose();
  hooks.Dispose();
  EXPECT_THROW(hooks.Invoke([] {}), std::logic_error);
  EXPECT_EQ(driver.KeyboardHookCount(), 0);
}

}  // namespace
