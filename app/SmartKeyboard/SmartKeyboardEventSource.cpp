/*
 * Turns watcher signals into queued actions that one controller thread runs in order. Each signal
 * is stamped on arrival with the input counters, then posted; the handlers are looked up again
 * when the action runs. One mutex guards the queue, the handlers and the stop flag, while the
 * counters are atomic so that they can be read without it.
 */
#include "SmartKeyboard/SmartKeyboardEventSource.h"

#include <future>

#include "Foundation/AppLog.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

bool Down(int virtualKey) { return (NativeMethods::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

std::bitset<4> ModifiersDown() {
  std::bitset<4> held;
  held[0] = Down(0x10);
  held[1] = Down(0x11);
  held[2] = Down(0x12);
  // Windows has no common code for its two logo keys, so left and right are asked separately. The
  // bit order must match `ModifierOf`.
  held[3] = Down(0x5B) || Down(0x5C);
  return held;
}

HWND WindowUnderPointer() {
  POINT point{};
  if (!NativeMethods::GetCursorPos(&point)) return nullptr;
  const HWND window = NativeMethods::WindowFromPoint(point);
  // The pointer may be over a child control, so the search climbs to its top-level window.
  return window != nullptr ? NativeMethods::GetAncestor(window, GA_ROOT) : nullptr;
}

}  // namespace

SmartKeyboardEventSource::SmartKeyboardEventSource() {
  thread_ = std::thread([this] { Loop(); });
  try {
    keys_ = std::make_unique<KeyboardWatcher>();
    foreground_ = std::make_unique<ForegroundChangeWatcher>();
  } catch (...) {
    // The destructor does not run when a constructor throws, and destroying a thread that is still
    // joinable would terminate the program.
    Dispose();
    throw;
  }
  // Connected without a context object, the lambda runs directly on the emitting thread, so the
  // counters and keyboard state belong to the key's arrival and not to the later moment when the
  // queue reaches it.
  QObject::connect(keys_.get(), &KeyboardWatcher::KeyChanged, [this](const KeyboardWatcher::KeyEvent& key) {
    const bool typed = key.Down && !key.IsOwn && ModifierOf(key.VirtualKey) < 0;
    // Counted before `KeyWanted` is asked, so a key turned down still moves the count. After two
    // letters, a third carries 3, while a Shift press would still carry 2.
    const std::uint64_t downs = typed ? ++userKeyDowns_ : userKeyDowns_.load();
    if (const auto handlers = Current(); handlers->KeyWanted && !handlers->KeyWanted(key)) return;
    const KeyArrival arrival{{downs, presses_.load()}, NativeMethods::GetForegroundWindow(), ModifiersDown(),
                             (NativeMethods::GetKeyState(0x14) & 1) != 0};
    Post([this, key, arrival] {
      if (const auto handlers = Current(); handlers->Key) handlers->Key(key, arrival);
    });
  });
  QObject::connect(keys_.get(), &KeyboardWatcher::MouseButtonDown, [this] {
    const Seen at{userKeyDowns_.load(), ++presses_};
    const HWND pressedOn = WindowUnderPointer();
    Post([this, pressedOn, at] {
      if (const auto handlers = Current(); handlers->MouseDown) handlers->MouseDown(pressedOn, at);
    });
  });
  QObject::connect(foreground_.get(), &ForegroundChangeWatcher::ForegroundChanged, [this] {
    Post([this] {
      if (const auto handlers = Current(); handlers->ForegroundChanged) handlers->ForegroundChanged();
    });
  });
}

SmartKeyboardEventSource::~SmartKeyboardEventSource() { Dispose(); }

int SmartKeyboardEventSource::ModifierOf(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case 0x10: case 0xA0: case 0xA1: return 0;
    case 0x11: case 0xA2: case 0xA3: return 1;
    case 0x12: case 0xA4: case 0xA5: return 2;
    case 0x5B: case 0x5C: return 3;
  }
  return -1;
}

void SmartKeyboardEventSource::Attach(Handlers handlers) {
  std::lock_guard lock(mu_);
  handlers_ = std::make_shared<const Handlers>(std::move(handlers));
}

void SmartKeyboardEventSource::Detach() {
  {
    std::lock_guard lock(mu_);
    handlers_ = std::make_shared<const Handlers>();
  }
  // The handlers are swapped first, so actions still queued find none to call; the wait then
  // covers one that is already running.
  WaitIdle();
}

std::shared_ptr<const SmartKeyboardEventSource::Handlers> SmartKeyboardEventSource::Current() {
  std::lock_guard lock(mu_);
  return handlers_;
}

void SmartKeyboardEventSource::Post(std::function<void()> action) {
  {
    std::lock_guard lock(mu_);
    if (stopping_) return;
    queue_.push_back(std::move(action));
  }
  wake_.notify_one();
}

void SmartKeyboardEventSource::WaitIdle() {
  // On the controller thread the marker could not run until this returned, so waiting would hang.
  if (std::this_thread::get_id() == thread_.get_id()) return;
  std::promise<void> done;
  auto finished = done.get_future();
  {
    std::lock_guard lock(mu_);
    if (stopping_) return;
    queue_.push_back([&done] { done.set_value(); });
  }
  wake_.notify_one();
  finished.wait();
}

void SmartKeyboardEventSource::Loop() {
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock lock(mu_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping still drains the queue: with three actions left, all three run before the thread
      // ends.
      if (queue_.empty()) return;
      action = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      // Runs outside the lock, so an action may post more work. An exception leaving the thread
      // function would terminate the program.
      action();
    } catch (const std::exception& failure) {
      AppLog::NoteFailure(QStringLiteral("Smart Keyboard: шаг не удался"), failure);
    }
  }
}

void SmartKeyboardEventSource::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  // The watchers stop before the thread does. Call this from another thread, as the controller
  // thread cannot join itself.
  if (keys_) keys_->Dispose();
  if (foreground_) foreground_->Dispose();
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
    handlers_ = std::make_shared<const Handlers>();
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}
