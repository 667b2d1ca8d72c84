#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Windows/Win32/Desk/Clipboard.h"
#include "Windows/Win32/Desk/Clock.h"
#include "Windows/Win32/Desk/DeskShell.h"
#include "Windows/Win32/Desk/ForegroundRules.h"
#include "Windows/Win32/Desk/LayoutTables.h"
#include "Windows/Win32/Desk/Processes.h"
#include "Windows/Win32/Desk/Uia.h"
#include "Windows/Win32/Win32Types.h"

namespace desk {

using u32 = std::uint32_t;

class InputThread;

// Fake applications' threads get ids from here on, which no Linux thread has.
inline constexpr u32 kFirstFakeTid = 0x40000000;

// The pseudo-process that owns Windows' own key combinations (Win+Space by default).
inline constexpr u32 kSystemPid = 4;

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  std::int64_t due = 0;
};

// A thread's queue: posted messages in order, calls sent from other threads (they run first,
// inside the thread's Get/Peek, and are never returned), timers, and the quit request.
struct Thread {
  u32 tid = 0;
  u32 pid = 0;
  std::deque<MSG> posted;
  std::deque<std::function<void()>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  bool loops = false;    // has called GetMessageW: it runs a message loop
  bool waiting = false;  // waits inside GetMessageW now, with nothing to take
  DWORD lastMessageTime = 0;
  HKL layout = nullptr;
  std::condition_variable_any wake;
  // Wakes the thread's own event loop (the UI thread's Qt loop) when its queue gains work.
  std::function<void()> poke;
};

struct WindowClass {
  std::u16string name;
  WNDPROC proc = nullptr;
};

// A key as an application window received it.
struct DeliveredKey {
  UINT vk = 0;
  bool down = false;
  bool injected = false;
  bool operator==(const DeliveredKey&) const = default;
};

struct Window {
  HWND handle = nullptr;
  std::u16string cls, title;
  u32 tid = 0, pid = 0;
  WNDPROC proc = nullptr;
  LONG_PTR style = 0, exStyle = 0, userData = 0;
  bool visible = false;
  // A fake application's window: the desk answers its messages itself.
  bool fake = false;
  bool refusesLayoutSwitch = false;
  std::vector<DeliveredKey> keys;
  std::vector<MSG> hotkeys;
};

struct Process {
  u32 pid = 0, parentPid = 0;
  std::u16string image;
  bool self = false;
  bool alive = true;
  DWORD integrity = 0x2000;  // medium
  std::int64_t start = 0;    // FILETIME ticks
};

struct Hook {
  HHOOK handle = nullptr;
  u32 tid = 0;
  HOOKPROC proc = nullptr;
  int timeouts = 0;
};

struct Hotkey {
  u32 pid = 0;
  HWND window = nullptr;
  int id = 0;
  UINT modifiers = 0;  // without MOD_NOREPEAT
  UINT key = 0;
  bool noRepeat = false;
};

// A window registered for raw input from keyboards (usage 6) or mice (usage 2).
struct RawInputTarget {
  u32 tid = 0;
  HWND window = nullptr;
  USHORT usage = 0;
  bool sink = false;
};

struct WinEventHook {
  HWINEVENTHOOK handle = nullptr;
  u32 tid = 0;
  WINEVENTPROC proc = nullptr;
  DWORD eventMin = 0, eventMax = 0;
};

// The in-process model of a Windows desktop. Any function may be called from any thread; the
// state is under `mu`, and no lock is held while calling out (procedures, hooks, pokes).
// Procedures and hooks run only on their owner thread, inside its Get/Peek.
class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  static Desktop& Current();
  // A fresh desk. Threads still waiting in the old one are left to it; it is never freed.
  static void Reset();

  std::mutex mu;
  Clock clock;

  u32 selfPid = 0;
  u32 nextFakePid = 20000;
  std::uintptr_t nextHandle = 0x10000;
  std::map<u32, Process> processes;
  std::map<u32, std::shared_ptr<Thread>> threads;
  std::map<std::u16string, WindowClass> classes;
  std::map<HWND, Window> windows;
  std::vector<HWND> zOrder;  // front first
  HWND foreground = nullptr;
  std::map<HANDLE, u32> processHandles;

  // Keyboard: hooks in installation order (called newest first), key state, hotkeys.
  std::vector<Hook> hooks;
  int hookTimeoutMs = 1000;
  int dropAfter = 1;
  std::array<BYTE, 256> keyState{};
  std::int64_t lastInput = 0;
  std::vector<Hotkey> hotkeys;
  bool acceptsModifierOnlyHotkeys = false;
  int startMenuOpens = 0;
  int menuBarActivations = 0;

  // Layouts: the installed list in Windows' order, and the dead key each thread has pending.
  std::vector<std::int64_t> installedLayouts{kEnUs, kRuRu, kUkUa};
  std::map<std::pair<u32, std::int64_t>, char16_t> pendingDead;

  // Raw input: the registrations and the reports not yet read; while refused, registering fails
  // as it does under a policy that denies the program the keyboard.
  std::vector<RawInputTarget> rawInput;
  bool refusesRawInput = false;
  std::map<HRAWINPUT, RAWINPUT> rawReports;
  std::vector<WinEventHook> winEventHooks;

  // The shell's services: spell checking, secrets, tray and machine facts.
  ShellState shell;

  // Fields: the fake applications' accessibility trees, their focus and input-method state.
  UiaModel uia;
  ProcessObjects processObjects;
  ForegroundRules foregroundRules;
  ClipboardState clipboard;

  // Handles are never reused, so a stale one always fails.
  template <class H>
  H NewHandle() {
    return reinterpret_cast<H>(nextHandle += 4);
  }

  // The calling thread's record, made at its first call (mu held).
  Thread& CurrentThreadLocked();
  u32 CurrentTid() const;
  Thread* FindThread(u32 tid);
  Window* FindWindow(HWND handle);

  // Queue operations (mu held). Each answers the poke to run once the lock is released.
  std::function<void()> PostLocked(Thread& thread, const MSG& message);
  std::function<void()> SendLocked(Thread& thread, std::function<void()> call);
  // Takes the calling thread's next message: 1 a message, 0 WM_QUIT, -1 nothing (when not waiting).
  int Retrieve(std::unique_lock<std::mutex>& lock, Thread& thread, MSG* message, HWND window, UINT first,
               UINT last, bool remove, bool wait);

  // Windows' own combination was pressed: Win+Space moves the foreground thread to its next layout.
  void SystemComboLocked(const Hotkey& combo);
  // Brings a window to the front and tells every foreground event hook, once. Answers the pokes.
  std::vector<std::function<void()>> SetForegroundLocked(HWND window);
  // The layout a thread types with: its own, or the first installed.
  std::int64_t LayoutOfLocked(u32 tid);
  // Keeps a raw report for GetRawInputData and answers its handle.
  HRAWINPUT KeepRawReportLocked(const RAWINPUT& report);

  // Forgets a thread that ended, with its windows, timers, hooks and hotkeys.
  void ThreadEnded(u32 tid);
  // Moves the manual clock and waits until every message loop has taken what became due.
  void Advance(std::int64_t ms);
  // Waits (up to 2 s) until every other thread that runs a message loop waits with nothing to take.
  void WaitSettled();

  InputThread& input() { return *input_; }

  // The poke of the thread that runs Qt's loop; its desk record gets it in every desk.
  static void SetUiPoke(std::function<void()> poke);
  // Milliseconds until the calling thread's next timer is due, when it has one.
  std::optional<std::int64_t> NextTimerDelay();

  // The desk as text, for failure messages.
  std::string Dump();

 private:
  // Wakes every thread; answers the pokes to run once the lock is released.
  std::vector<std::function<void()>> WakeAllLocked();
  std::condition_variable_any settled_;
  std::unique_ptr<InputThread> input_;
};

}  // namespace desk
