#pragma once

#include <QtCore/QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Windows/LoopThread.h"
#include "Windows/MessageWindow.h"
#include "Windows/Win32/Win32Types.h"

// Builds the program's own injected keys: every one carries the program's marker, so the hook and
// the raw-input watcher can tell them from the user's.
namespace KeyboardInput {

// "PLKV": the program's extra information on every key it injects.
inline constexpr ULONG_PTR Marker = 0x504C4B56;

bool IsOwn(DWORD flags, ULONG_PTR extraInfo);
INPUT Key(WORD vk, bool down);
// The unassigned key 0xE8 down and up in one SendInput: releasing Win or Alt right after it opens
// neither the Start menu nor a menu bar. Also the watchdog's probe. Answers the records inserted.
UINT MaskMenu();
// Key() with the scan code Windows maps for the key, as keys typed on a keyboard carry.
INPUT KeyWithScan(WORD vk, bool down);

}  // namespace KeyboardInput

// One background thread owning the program's low-level keyboard hook, its hidden window and
// message loop, a watchdog that re-installs the hook when it stops seeing keys, and one-shot hold
// timers. Listeners see every key of the desktop, in order, on this thread, and may swallow it.
class KeyboardHookThread {
 public:
  struct KeyEvent {
    std::uint32_t Key = 0;
    bool Down = false;
    std::uint32_t Modifiers = 0;  // Windows flags: Alt 1, Control 2, Shift 4, Win 8
    std::int64_t At = 0;
    bool Repeat = false;
    bool operator==(const KeyEvent&) const = default;
  };
  // Answers true to swallow the key. Listeners must return quickly and never throw.
  using Listener = std::shared_ptr<std::function<bool(const KeyEvent&)>>;

  explicit KeyboardHookThread(std::function<void(const QString&)> log = {});
  ~KeyboardHookThread();
  KeyboardHookThread(const KeyboardHookThread&) = delete;
  KeyboardHookThread& operator=(const KeyboardHookThread&) = delete;

  // `afresh` runs on this thread each time the hook is installed anew: keys went by unseen
  // meanwhile, so nothing the listener saw held may be taken as held still.
  void Add(const Listener& listener, std::function<void()> afresh = {});
  void Remove(const Listener& listener);
  // Runs the action on the hook thread and waits (inline when called there); rethrows its
  // failure; after Dispose throws std::logic_error.
  void Invoke(const std::function<void()>& action);
  void Post(std::function<void()> action);
  // Installs the hook anew, with the key-down table and every listener afresh.
  void Restart();
  void StartHoldTimer(std::uint32_t id, std::uint32_t ms, std::function<void()> action);
  void StopHoldTimer(std::uint32_t id);
  // Timer ids for hold timers; id 1 is the watchdog's.
  std::uint32_t NextTimerId() { return ++nextTimerId_; }
  static bool IsModifier(std::uint32_t vk);
  void Dispose();

 private:
  void Install();
  void Watchdog();
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam);
  LRESULT OnHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT HookProcedure(int code, WPARAM wParam, LPARAM lParam);
  void Log(const QString& line) const;

  std::function<void(const QString&)> log_;
  std::thread thread_;
  std::atomic<std::thread::id> hookThreadId_{};
  std::unique_ptr<MessageWindow> window_;
  std::atomic<HWND> windowHandle_{nullptr};
  WorkQueue work_;
  std::atomic<std::uint32_t> nextTimerId_{1};
  std::atomic<bool> disposed_{false};

  // Hook thread only.
  std::array<bool, 256> down_{};
  std::vector<Listener> listeners_;
  std::vector<std::pair<Listener, std::function<void()>>> afresh_;
  std::map<std::uint32_t, std::function<void()>> holdTimers_;
  HHOOK hook_ = nullptr;
  std::uint32_t lastEvent_ = 0, lastInstall_ = 0, lastProbe_ = 0;
  bool probePending_ = false;
};
