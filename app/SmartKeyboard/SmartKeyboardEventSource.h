#pragma once

#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Windows/ForegroundChangeWatcher.h"
#include "Windows/KeyboardWatcher.h"

// The smart keyboard's view of the desktop: every key, mouse-button press and foreground change,
// handed in order to the controller's own thread. Starting it starts the key watcher, the
// foreground watcher and the controller thread; a watcher that cannot start throws here, while a
// key watcher that Windows refuses the keys runs blind.
class SmartKeyboardEventSource {
 public:
  // How far the desktop's input had come: the user's key presses and the mouse-button presses
  // seen so far, those of the event at hand included. A later count tells the controller that the
  // user has typed or clicked on.
  struct Seen {
    std::uint64_t UserKeyDowns = 0;
    std::uint64_t Presses = 0;
    bool operator==(const Seen&) const = default;
  };
  // A key as it arrived, read on the watcher's thread as it came: the window it went to and the
  // keyboard's real state. A modifier let go on the secure desktop (Win+L, Ctrl+Alt+Del, an
  // elevation prompt) is up there although the watcher never heard its release.
  struct KeyArrival {
    Seen At;
    HWND Foreground = nullptr;
    std::bitset<4> Held;  // by `ModifierOf`
    bool CapsLock = false;
  };
  struct Handlers {
    std::function<void(const KeyboardWatcher::KeyEvent& key, const KeyArrival& arrival)> Key;
    // Asked on the watcher's thread: keys it turns down never wake the controller thread.
    std::function<bool(const KeyboardWatcher::KeyEvent& key)> KeyWanted;
    // The top-level window under the pointer at the press; none when it cannot be told.
    std::function<void(HWND pressedOn, const Seen& at)> MouseDown;
    std::function<void()> ForegroundChanged;
  };

  SmartKeyboardEventSource();
  ~SmartKeyboardEventSource();
  SmartKeyboardEventSource(const SmartKeyboardEventSource&) = delete;
  SmartKeyboardEventSource& operator=(const SmartKeyboardEventSource&) = delete;

  // Events that arrive while no handlers are attached are dropped.
  void Attach(Handlers handlers);
  // Detaches and waits until no handler runs any more.
  void Detach();
  // Runs the action on the controller thread, after everything queued before it.
  void Post(std::function<void()> action);
  // Returns once everything queued so far has run.
  void WaitIdle();
  // The user's key presses and mouse-button presses seen so far; the program's own keys and the
  // modifiers, which type nothing, are not counted.
  Seen Now() const { return {userKeyDowns_.load(), presses_.load()}; }
  // 0 Shift, 1 Control, 2 Alt, 3 Windows; -1 for any other key.
  static int ModifierOf(std::uint16_t virtualKey);
  // Whether the key watcher sees the desktop's keys.
  bool Watching() const { return keys_ && keys_->Watching(); }
  void Dispose();

 private:
  void Loop();
  std::shared_ptr<const Handlers> Current();

  std::mutex mu_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::shared_ptr<const Handlers> handlers_ = std::make_shared<const Handlers>();
  std::atomic<std::uint64_t> userKeyDowns_{0};
  std::atomic<std::uint64_t> presses_{0};
  std::thread thread_;
  std::unique_ptr<KeyboardWatcher> keys_;
  std::unique_ptr<ForegroundChangeWatcher> foreground_;
  bool disposed_ = false;
};
