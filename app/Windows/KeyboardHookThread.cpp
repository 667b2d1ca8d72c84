#include "Windows/KeyboardHookThread.h"

#include <QtCore/QUuid>

#include <exception>
#include <future>
#include <stdexcept>

#include "Foundation/SystemFailureException.h"
#include "Windows/LoopThread.h"
#include "Windows/ThreadPriority.h"
#include "Windows/Win32/NativeMethods.h"

using namespace NativeMethods;

namespace {

constexpr UINT kWorkMessage = 0x8109;
constexpr UINT_PTR kWatchdogTimer = 1;
thread_local KeyboardHookThread* hookThreadOwner = nullptr;

std::uint32_t Now32() { return static_cast<std::uint32_t>(GetTickCount64()); }

}  // namespace

namespace KeyboardInput {

bool IsOwn(DWORD flags, ULONG_PTR extraInfo) { return (flags & LLKHF_INJECTED) != 0 && extraInfo == Marker; }

INPUT Key(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.u.ki = KEYBDINPUT{vk, 0, down ? 0u : KEYEVENTF_KEYUP, 0, Marker};
  return input;
}

UINT MaskMenu() {
  INPUT keys[2] = {Key(0xE8, true), Key(0xE8, false)};
  return SendInput(2, keys, sizeof(INPUT));
}

INPUT KeyWithScan(WORD vk, bool down) {
  INPUT input = Key(vk, down);
  input.u.ki.wScan = static_cast<WORD>(MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, nullptr));
  return input;
}

}  // namespace KeyboardInput

KeyboardHookThread::KeyboardHookThread(std::function<void(const QString&)> log) : log_(std::move(log)) {
  StartLoopThread(
      thread_, "Pelkovox hooks",
      [this] {
        hookThreadId_ = std::this_thread::get_id();
        hookThreadOwner = this;
        TryRaiseThreadPriority(2);  // highest: every key of the machine waits for this thread
        window_ = std::make_unique<MessageWindow>(
            QStringLiteral("Pelkovox.Hooks.") + QUuid::createUuid().toString(QUuid::Id128));
        windowHandle_ = window_->Handle();
        window_->Handlers.push_back([this](UINT message, WPARAM wParam, LPARAM) { return OnMessage(message, wParam); });
        Install();
        SetTimer(window_->Handle(), kWatchdogTimer, 2000, nullptr);
      },
      [this] {
        window_.reset();
        if (hook_ != nullptr) UnhookWindowsHookEx(std::exchange(hook_, nullptr));
      });
}

KeyboardHookThread::~KeyboardHookThread() { Dispose(); }

std::optional<LRESULT> KeyboardHookThread::OnMessage(UINT message, WPARAM wParam) {
  if (message == kWorkMessage) {
    work_.Drain();
    return 0;
  }
  if (message != WM_TIMER) return std::nullopt;
  if (wParam == kWatchdogTimer) {
    Watchdog();
    return 0;
  }
  KillTimer(window_->Handle(), wParam);
  const auto found = holdTimers_.find(static_cast<std::uint32_t>(wParam));
  if (found != holdTimers_.end()) {
    const auto action = std::move(found->second);
    holdTimers_.erase(found);
    action();
  }
  return 0;
}

void KeyboardHookThread::Install() {
  if (hook_ != nullptr) UnhookWindowsHookEx(std::exchange(hook_, nullptr));
  hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardHookThread::HookProcedure, nullptr, 0);
  if (hook_ == nullptr) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("не поставился хук клавиатуры"),
                                                   static_cast<std::int32_t>(GetLastError()));
  }
  down_.fill(false);
  probePending_ = false;
  lastInstall_ = lastEvent_ = Now32();
  for (const auto& [listener, afresh] : std::vector(afresh_)) afresh();
}

LRESULT KeyboardHookThread::HookProcedure(int code, WPARAM wParam, LPARAM lParam) {
  return hookThreadOwner == nullptr ? CallNextHookEx(nullptr, code, wParam, lParam)
                                    : hookThreadOwner->OnHook(code, wParam, lParam);
}

LRESULT KeyboardHookThread::OnHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return CallNextHookEx(hook_, code, wParam, lParam);
  const auto& data = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  lastEvent_ = Now32();
  probePending_ = false;
  if (KeyboardInput::IsOwn(data.flags, data.dwExtraInfo)) return CallNextHookEx(hook_, code, wParam, lParam);

  KeyEvent event;
  event.Key = data.vkCode;
  event.Down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
  if (data.vkCode < 256) {
    event.Repeat = event.Down && down_[data.vkCode];
    down_[data.vkCode] = event.Down;
  }
  const auto held = [this](std::initializer_list<int> keys) {
    for (int key : keys)
      if (down_[key]) return true;
    return false;
  };
  if (held({0x11, 0xA2, 0xA3})) event.Modifiers |= 2;
  if (held({0x12, 0xA4, 0xA5})) event.Modifiers |= 1;
  if (held({0x10, 0xA0, 0xA1})) event.Modifiers |= 4;
  if (held({0x5B, 0x5C})) event.Modifiers |= 8;
  const auto now = static_cast<std::int64_t>(GetTickCount64());
  event.At = now - static_cast<std::uint32_t>(static_cast<std::uint32_t>(now) - data.time);

  bool swallow = false;
  for (const auto& listener : std::vector<Listener>(listeners_)) swallow = (*listener)(event) || swallow;
  return swallow ? 1 : CallNextHookEx(hook_, code, wParam, lParam);
}

void KeyboardHookThread::Watchdog() {
  const std::uint32_t now = Now32();
  if (probePending_ && now - lastProbe_ >= 2000) {
    probePending_ = false;
    try {
      Install();
      Log(QStringLiteral("клавиатура: сторож переустановил хук после отсутствия ответа на пробу"));
    } catch (const std::exception&) {
      lastInstall_ = now;
      Log(QStringLiteral("клавиатура: сторож не смог переустановить хук"));
    }
    return;
  }
  LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
  if (!GetLastInputInfo(&info)) return;
  if (static_cast<std::int32_t>(info.dwTime - lastEvent_) > 2000 && now - lastInstall_ >= 10000) {
    probePending_ = true;
    lastInstall_ = lastProbe_ = now;
    KeyboardInput::MaskMenu();
  }
}

void KeyboardHookThread::Log(const QString& line) const {
  if (log_) log_(line);
}

void KeyboardHookThread::Add(const Listener& listener, std::function<void()> afresh) {
  Invoke([&] {
    listeners_.push_back(listener);
    if (afresh) afresh_.emplace_back(listener, std::move(afresh));
  });
}

void KeyboardHookThread::Remove(const Listener& listener) {
  Invoke([&] {
    std::erase(listeners_, listener);
    std::erase_if(afresh_, [&](const auto& entry) { return entry.first == listener; });
  });
}

void KeyboardHookThread::Invoke(const std::function<void()>& action) {
  if (disposed_) throw std::logic_error("KeyboardHookThread: the object is disposed");
  if (std::this_thread::get_id() == hookThreadId_.load()) {
    action();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  Post([&] {
    try {
      action();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  finished.get();
}

void KeyboardHookThread::Post(std::function<void()> action) {
  work_.Push(std::move(action));
  PostMessageW(windowHandle_, kWorkMessage, 0, 0);
}

void KeyboardHookThread::Restart() {
  Invoke([this] { Install(); });
}

void KeyboardHookThread::StartHoldTimer(std::uint32_t id, std::uint32_t ms, std::function<void()> action) {
  Invoke([&] {
    holdTimers_[id] = std::move(action);
    SetTimer(window_->Handle(), id, ms, nullptr);
  });
}

void KeyboardHookThread::StopHoldTimer(std::uint32_t id) {
  Invoke([&] {
    if (window_) KillTimer(window_->Handle(), id);
    holdTimers_.erase(id);
  });
}

bool KeyboardHookThread::IsModifier(std::uint32_t vk) {
  return (vk >= 0x10 && vk <= 0x12) || vk == 0x5B || vk == 0x5C || (vk >= 0xA0 && vk <= 0xA5);
}

void KeyboardHookThread::Dispose() {
  if (disposed_ || !thread_.joinable()) return;
  Invoke([] { PostQuitMessage(0); });
  disposed_ = true;
  thread_.join();
}
