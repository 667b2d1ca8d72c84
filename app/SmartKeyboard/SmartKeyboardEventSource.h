#pragma once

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
  struct Handlers {
    // The key, and `UserKeyDowns` as it was when the key arrived (this one included): a later
    // count tells the controller that the user has typed on.
    std::function<void(const KeyboardWatcher::KeyEvent& key, std::uint64_t userKeyDowns)> Key;
    // Asked on the watcher's thread: keys it turns down never wake the controller thread.
    std::function<bool(const KeyboardWatcher::KeyEvent& key)> KeyWanted;
    std::function<void()> MouseDown;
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
  // The user's key presses seen so far; the program's own keys and the modifiers, which type
  // nothing, are not counted.
  std::uint64_t UserKeyDowns() const { return userKeyDowns_.load(); }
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
  std::thread thread_;
  std::unique_ptr<KeyboardWatcher> keys_;
  std::unique_ptr<ForegroundChangeWatcher> foreground_;
  bool disposed_ = false;
};
