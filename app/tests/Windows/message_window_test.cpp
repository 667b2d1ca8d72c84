/*
 * Covers the hidden message window, the message pump and the COM factory on the desk's simulated
 * Windows. A message passes through a window's Handlers in order; the first that returns a value
 * answers it, and when all decline, the window gives its own answer, which may raise Closing and
 * post a quit message. Quit messages wait in the thread's queue, which successive windows share,
 * so tests drain it before they rely on it. Other tests pin down the queue's order, timers, and
 * the answers for windows, processes and classes that do not exist.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <thread>

#include "Windows/ComFactory.h"
#include "Windows/MessagePump.h"
#include "Windows/MessageWindow.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/desk_fixture.h"

// A namespace of the file's own: the Win32 names it takes in stay out of the test files compiled
// in one batch with it.
namespace MessageWindowTests {

using namespace NativeMethods;

// Whether a quit message waits for the calling thread (and takes it).
bool QuitPosted() {
  MSG message{};
  // Other messages found on the way are removed without being dispatched, and with no quit waiting
  // the queue ends up empty. Tests therefore also call this to clear leftovers before a check.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    if (message.message == WM_QUIT) return true;
  return false;
}

using MessageWindowTest = DeskTest;

TEST_F(MessageWindowTest, SecondWindowSharesTheRegisteredClass) {
  MessageWindow first(QStringLiteral("Pelkovox.Shell"));
  // The same class name again: creation must not fail because the class is already registered.
  MessageWindow second(QStringLiteral("Pelkovox.Shell"));
  EXPECT_NE(first.Handle(), second.Handle());
  EXPECT_EQ(WindowClass(second.Handle()), QStringLiteral("Pelkovox.Shell"));
  // Compared for equality rather than by single bits, so any extra style would fail too.
  EXPECT_EQ(GetWindowLongPtrW(first.Handle(), GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP));
  EXPECT_EQ(GetWindowLongPtrW(first.Handle(), GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
  EXPECT_FALSE(IsWindowVisible(first.Handle()));
}

TEST_F(MessageWindowTest, UnhandledMessagesGetWindowsAnswers) {
  // closing tells whether Closing is raised once, quit whether a quit message is posted, and
  // result is what the sender gets back.
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool closing;
    bool quit;
    LRESULT result;
  };
  const Case cases[] = {
      {"close asks to close and ends the loop", WM_CLOSE, 0, true, true, 0},
      {"a session that ends after all", WM_ENDSESSION, 1, true, true, 0},
      {"a session that does not end still closes", WM_ENDSESSION, 0, true, true, 0},
      {"destroy only ends the loop", WM_DESTROY, 0, false, true, 0},
      {"the session may end", WM_QUERYENDSESSION, 0, false, false, 1},
      {"anything else goes to Windows", WM_APP + 7, 0, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int closings = 0;
    MessageWindow window(QStringLiteral("Pelkovox.Shell"));
    QObject::connect(&window, &MessageWindow::Closing, [&] { ++closings; });
    // The previous case's window was destroyed after its own check and can have left a quit
    // message, which would be counted for this case.
    QuitPosted();
    // A send within one thread calls the window directly and returns its answer, so no pump is
    // needed before the checks.
    EXPECT_EQ(SendMessageW(window.Handle(), c.message, c.wParam, 0), c.result);
    EXPECT_EQ(closings, c.closing ? 1 : 0);
    EXPECT_EQ(QuitPosted(), c.quit);
  }
}

TEST_F(MessageWindowTest, FirstHandlerThatTakesAMessageEndsTheChain) {
  std::vector<int> seen;
  int closings = 0;
  MessageWindow window(QStringLiteral("Pelkovox.Shell"));
  window.Handlers.push_back([&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(1);
    // Any value, not just 0, takes the message: the second handler is skipped, and so is the
    // window's own answer with its Closing and quit.
    if (message == WM_CLOSE) return 42;
    return std::nullopt;
  });
  window.Handlers.push_back([&](UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(2);
    return std::nullopt;
  });
  QObject::connect(&window, &MessageWindow::Closing, [&] { ++closings; });
  QuitPosted();
  EXPECT_EQ(SendMessageW(window.Handle(), WM_CLOSE, 0, 0), 42);
  EXPECT_EQ(closings, 0);
  EXPECT_FALSE(QuitPosted());
  SendMessageW(window.Handle(), WM_APP, 0, 0);
  // WM_CLOSE stops at handler 1, while WM_APP is declined by 1 and goes on to 2, which gives 1, 1,
  // 2.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
}

TEST_F(MessageWindowTest, PumpOnceDispatchesWhatWaitsInOrder) {
  QuitPosted();
  // The result is the number of messages dispatched, and an empty queue gives 0 without waiting.
  EXPECT_EQ(MessagePump::PumpOnce(), 0);
  std::vector<UINT> seen;
  MessageWindow window(QStringLiteral("Pelkovox.Shell"));
  window.Handlers.push_back([&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(message);
    return 0;
  });
  PostMessageW(window.Handle(), 0x8101, 0, 0);
  PostMessageW(window.Handle(), 0x8102, 0, 0);
  EXPECT_EQ(MessagePump::PumpOnce(), 2);
  EXPECT_EQ(seen, (std::vector<UINT>{0x8101, 0x8102}));
}

TEST_F(MessageWindowTest, QtLoopRunsTheUiThreadsQueue) {
  QuitPosted();
  std::vector<UINT> seen;
  MessageWindow window(QStringLiteral("Pelkovox.Shell"));
  window.Handlers.push_back([&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(message);
    return 0;
  });
  PostMessageW(window.Handle(), WM_APP + 3, 0, 0);
  // PumpOnce is left out on purpose: Qt's own event processing must take the posted message from
  // the thread's queue and deliver it to the window.
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_APP + 3}));
}

TEST_F(MessageWindowTest, GoneWindowsAndProcessesAnswerEmpty) {
  HWND gone = nullptr;
  {
    MessageWindow window(QStringLiteral("Pelkovox.Hooks.0123"));
    // Only the handle is kept; the window itself is destroyed at the end of this block.
    gone = window.Handle();
  }
  QuitPosted();
  EXPECT_EQ(WindowClass(gone), QString());
  EXPECT_EQ(WindowClass(nullptr), QString());
  EXPECT_FALSE(PostMessageW(gone, WM_APP, 0, 0));
  // Read straight after the failing call, before another Win32 call can replace the error code.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_FALSE(DestroyWindow(gone));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  const auto notepad = driver.Notepad();
  EXPECT_EQ(ProcessNameOf(notepad.pid), QStringLiteral("notepad.exe"));
  // The name is the last part of the path, with forward slashes as well, and no .exe is added.
  const auto linuxPath = driver.LaunchApp({u"/usr/bin/gedit", u"gedit"});
  EXPECT_EQ(ProcessNameOf(linuxPath.pid), QStringLiteral("gedit"));
  driver.CloseApp(notepad);
  EXPECT_EQ(ProcessNameOf(notepad.pid), QString());
  // The test process itself goes by Pelkovox.exe on the desk, whatever the test binary is called.
  EXPECT_EQ(ProcessNameOf(static_cast<DWORD>(getpid())), QStringLiteral("Pelkovox.exe"));
}

// Gives the ComFactory templates a type with an Iid. No object of it is ever made, as both calls
// below fail.
struct IUnused : IUnknown {
  static constexpr IID Iid{0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
};

TEST_F(MessageWindowTest, UnknownClassFailsWithCoCreateInstanceResult) {
  const CLSID unknown{0xDEADBEEF, 0x0001, 0x0002, {0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A}};
  try {
    ComFactory::Create<IUnused>(unknown);
    FAIL() << "created an unregistered class";
  } catch (const ComException& failure) {
    EXPECT_EQ(failure.HResult(), REGDB_E_CLASSNOTREG);
    // The id is spelled in lower case: the three leading fields take 8, 4 and 4 hex digits, and
    // the eight bytes are split two and six, 0304-05060708090a.
    EXPECT_EQ(QString::fromStdString(failure.what()),
              QStringLiteral("CoCreateInstance для deadbeef-0001-0002-0304-05060708090a не удался"));
  }
  EXPECT_THROW(ComFactory::Wrap<IUnused>(nullptr), std::invalid_argument);
}

// The queue keeps Windows' order: calls sent from other threads first, then posted messages, then
// the quit request; timers only come due on the desk's clock.
TEST_F(MessageWindowTest, QueueOrderAndTimersOnTheManualClock) {
  driver.UseManualClock();
  std::vector<std::string> seen;
  MessageWindow window(QStringLiteral("Pelkovox.Shell"));
  window.Handlers.push_back([&](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    seen.push_back(message == WM_TIMER ? "timer " + std::to_string(wParam) : "message " + std::to_string(message));
    return 0;
  });
  // The manual clock stands still during the loop below, so the timer cannot come due before
  // Advance.
  ASSERT_EQ(SetTimer(window.Handle(), 1, 2000, nullptr), 1u);
  PostMessageW(window.Handle(), WM_APP + 1, 0, 0);
  // A call from another thread blocks its sender until this thread looks at its queue. Sent from
  // this thread, it would reach the window at once and show nothing about order.
  std::thread sender([&] { SendMessageW(window.Handle(), WM_APP + 2, 0, 0); });
  // The sent call waits for this thread's next look at its queue.
  while (true) {
    // Polls until the call is queued, letting go of the lock on each turn so the sender can get
    // in. Without this wait the loop below could reach the quit message first, and join would then
    // wait for a sender nobody answers.
    std::lock_guard lock(desk::Desktop::Current().mu);
    if (!desk::Desktop::Current().FindThread(desk::Desktop::Current().CurrentTid())->sent.empty()) break;
  }
  PostQuitMessage(3);
  MSG message{};
  std::vector<UINT> order;
  // GetMessageW returns 0 for WM_QUIT, which ends the loop but still fills in message, so the exit
  // code 3 can be read from wParam.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    DispatchMessageW(&message);
    order.push_back(message.message);
  }
  sender.join();
  EXPECT_EQ(message.wParam, 3u);
  // WM_APP is 32768, so 32770 is the sent WM_APP + 2, handled ahead of 32769, which was posted
  // earlier.
  EXPECT_EQ(seen, (std::vector<std::string>{"message 32770", "message 32769"}));
  EXPECT_EQ(MessagePump::PumpOnce(), 0);
  // One millisecond short of the 2000 ms period; the next one makes the timer due.
  driver.Advance(1999);
  EXPECT_EQ(MessagePump::PumpOnce(), 0);
  driver.Advance(1);
  EXPECT_EQ(MessagePump::PumpOnce(), 1);
  EXPECT_EQ(seen.back(), "timer 1");
  EXPECT_TRUE(KillTimer(window.Handle(), 1));
  EXPECT_FALSE(KillTimer(window.Handle(), 1));
}

}  // namespace MessageWindowTests
