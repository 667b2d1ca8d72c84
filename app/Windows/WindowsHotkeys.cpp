#include "Windows/WindowsHotkeys.h"

#include <stdexcept>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

constexpr UINT kBareMessage = 0x8102;
constexpr int kModifierOnlyProbeId = 0x7FFF;

std::uint64_t KeyOf(std::uint32_t vk, std::uint32_t win32Modifiers) {
  return (static_cast<std::uint64_t>(vk) << 32) + win32Modifiers;
}

const QString kTakenByApp = QStringLiteral("это сочетание уже занято другим действием приложения");

}  // namespace

WindowsHotkeys::WindowsHotkeys(MessageWindow& window) : window_(window) {
  window_.Handlers.push_back(
      [this, disposed = disposed_](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (*disposed) return std::nullopt;
        return OnMessage(message, wParam);
      });
}

WindowsHotkeys::~WindowsHotkeys() { Dispose(); }

std::uint32_t WindowsHotkeys::ToWin32Modifiers(std::uint32_t modifiers) {
  std::uint32_t win32 = 0;
  if (modifiers & ComboWin) win32 |= MOD_WIN;
  if (modifiers & ComboAlt) win32 |= MOD_ALT;
  if (modifiers & ComboControl) win32 |= MOD_CONTROL;
  if (modifiers & ComboShift) win32 |= MOD_SHIFT;
  return win32;
}

bool WindowsHotkeys::IsSystemHotkeyConflict(const SystemFailureException& failure) {
  return failure.WindowsCode() == static_cast<std::int32_t>(ERROR_HOTKEY_ALREADY_REGISTERED);
}

std::optional<LRESULT> WindowsHotkeys::OnMessage(UINT message, WPARAM wParam) {
  if (message != WM_HOTKEY) return std::nullopt;
  const auto now = static_cast<std::int64_t>(NativeMethods::GetTickCount64());
  lastHotkeyAt_ = now - static_cast<std::uint32_t>(static_cast<std::uint32_t>(now) -
                                                   static_cast<std::uint32_t>(NativeMethods::GetMessageTime()));
  const auto found = handlers_.find(static_cast<int>(wParam));
  if (found != handlers_.end()) {
    const auto action = found->second;
    action();
  }
  return 0;
}

void WindowsHotkeys::Take(std::uint64_t key, const QString& busy) {
  if (!taken_.insert(key).second) throw SystemFailureException::Busy(busy);
}

RegistrationPtr WindowsHotkeys::WindowsRegistration(int id, std::uint64_t key) {
  return std::make_unique<Registration>([this, id, key, disposed = disposed_] {
    if (*disposed) return;
    NativeMethods::UnregisterHotKey(window_.Handle(), id);
    handlers_.erase(id);
    taken_.erase(key);
  });
}

RegistrationPtr WindowsHotkeys::Register(const KeyCombo& combo, std::function<void()> onPressed) {
  if (!onPressed) throw std::invalid_argument("onPressed");
  if (combo.IsEmpty()) {
    throw SystemFailureException::NotAvailable(QStringLiteral("сочетание пустое: ни клавиши, ни модификаторов"));
  }
  const std::uint32_t mods = ToWin32Modifiers(combo.Modifiers);
  if (mods == 0) {
    throw SystemFailureException::NotAvailable(
        QStringLiteral("сочетание без модификаторов: одна клавиша перехватывалась бы везде"));
  }
  const std::uint32_t key = combo.KeyCode.value_or(0);
  if (key != 0 && (mods & MOD_WIN)) {
    return RegisterHookCombo(combo, [onPressed](bool pressed, std::int64_t) {
      if (pressed) onPressed();
    });
  }
  if (key == 0 && !AcceptsModifierOnly()) {
    Take(mods, kTakenByApp);
    try {
      auto watch = ModifierHook().Watch(combo.Modifiers, onPressed, nullptr);
      return std::make_unique<Registration>(
          [this, mods, disposed = disposed_, watch = std::shared_ptr<Registration>(std::move(watch))] {
            watch->Dispose();
            if (!*disposed) taken_.erase(mods);
          });
    } catch (...) {
      taken_.erase(mods);
      throw;
    }
  }
  const std::uint64_t taken = KeyOf(key, mods);
  Take(taken, kTakenByApp);
  const int id = nextId_++;
  if (!NativeMethods::RegisterHotKey(window_.Handle(), id, mods | MOD_NOREPEAT, key)) {
    const DWORD error = NativeMethods::GetLastError();
    taken_.erase(taken);
    if (error == ERROR_HOTKEY_ALREADY_REGISTERED) {
      throw SystemFailureException::Busy(QStringLiteral("сочетание уже занято другим приложением"),
                                         static_cast<std::int32_t>(error));
    }
    throw SystemFailureException::RefusedByWindows(QStringLiteral("RegisterHotKey отказал"),
                                                   static_cast<std::int32_t>(error));
  }
  handlers_[id] = std::move(onPressed);
  return WindowsRegistration(id, taken);
}

RegistrationPtr WindowsHotkeys::WatchHeld(std::uint32_t modifiers, std::function<void()> onPressed,
                                          std::function<void()> onReleased) {
  if (!onPressed) throw std::invalid_argument("onPressed");
  if (!onReleased) throw std::invalid_argument("onReleased");
  const std::uint32_t mods = ToWin32Modifiers(modifiers);
  if (mods == 0) throw SystemFailureException::NotAvailable(QStringLiteral("сочетание без модификаторов: следить не за чем"));
  Take(mods, kTakenByApp);
  try {
    auto watch = std::shared_ptr<Registration>(ModifierHook().Watch(modifiers, onPressed, onReleased));
    return std::make_unique<Registration>([this, mods, disposed = disposed_, watch] {
      watch->Dispose();
      if (!*disposed) taken_.erase(mods);
    });
  } catch (...) {
    taken_.erase(mods);
    throw;
  }
}

std::pair<RegistrationPtr, bool> WindowsHotkeys::RegisterDictation(const KeyCombo& combo, KeyCallback onKey) {
  if (combo.Modifiers & ComboWin) return {RegisterHookCombo(combo, std::move(onKey)), true};
  return {Register(combo, [this, onKey] { onKey(true, lastHotkeyAt_); }), false};
}

RegistrationPtr WindowsHotkeys::RegisterHookCombo(const KeyCombo& combo, KeyCallback onKey) {
  const std::uint32_t mods = ToWin32Modifiers(combo.Modifiers);
  const std::uint32_t key = combo.KeyCode.value_or(0);
  const std::uint64_t taken = KeyOf(key, mods);
  Take(taken, QStringLiteral("сочетание занято действием приложения"));
  const int id = nextId_++;
  const bool registered = NativeMethods::RegisterHotKey(window_.Handle(), id, mods | MOD_NOREPEAT, key) != 0;
  const DWORD error = registered ? ERROR_SUCCESS : NativeMethods::GetLastError();
  if (!registered && error != ERROR_HOTKEY_ALREADY_REGISTERED) {
    taken_.erase(taken);
    throw SystemFailureException::RefusedByWindows(QStringLiteral("RegisterHotKey отказал"),
                                                   static_cast<std::int32_t>(error));
  }
  std::shared_ptr<Registration> watch;
  try {
    watch = ChordHook().WatchCombo(combo, std::move(onKey));
  } catch (...) {
    if (registered) NativeMethods::UnregisterHotKey(window_.Handle(), id);
    taken_.erase(taken);
    throw;
  }
  // Held with Windows too, so no other program takes it; its WM_HOTKEY is ignored.
  if (registered) handlers_[id] = [] {};
  else heldElsewhere_.insert(taken);
  return std::make_unique<Registration>([this, id, taken, watch, disposed = disposed_] {
    watch->Dispose();
    if (*disposed) return;
    NativeMethods::UnregisterHotKey(window_.Handle(), id);
    handlers_.erase(id);
    taken_.erase(taken);
    heldElsewhere_.erase(taken);
  });
}

RegistrationPtr WindowsHotkeys::WatchEscape(std::function<void()> onPressed) {
  return ChordHook().WatchCombo(KeyCombo{0x1B, ComboNone}, [onPressed](bool pressed, std::int64_t) {
    if (pressed) onPressed();
  });
}

RegistrationPtr WindowsHotkeys::RecordWinCombo(std::function<void(const KeyCombo&)> onRecorded) {
  return ChordHook().RecordWinCombo(std::move(onRecorded));
}

RegistrationPtr WindowsHotkeys::RegisterBareTrigger(const KeyCombo& combo, KeyCallback onKey) {
  const auto slot = std::make_pair(combo.KeyCode, combo.Modifiers);
  if (bareTriggers_.count(slot) != 0) throw SystemFailureException::Busy(QStringLiteral("клавиша занята действием приложения"));
  if (!std::exchange(bareHandlerAdded_, true)) {
    window_.Handlers.push_back([queue = bareQueue_](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message != kBareMessage) return std::nullopt;
      queue->Drain();
      return 0;
    });
  }
  const double threshold = CoreBridge::DictationPressConstants().HoldThresholdSeconds;
  auto hook = std::make_shared<BareTriggerHook>(
      HookThread(), combo, threshold, [this](std::function<void()> action) { PostBareDelivery(std::move(action)); },
      std::move(onKey));
  bareTriggers_[slot] = hook;
  return std::make_unique<Registration>([this, slot, hook, disposed = disposed_] {
    hook->Dispose();
    if (*disposed) return;
    const auto found = bareTriggers_.find(slot);
    if (found != bareTriggers_.end() && found->second == hook) bareTriggers_.erase(found);
  });
}

void WindowsHotkeys::PostBareDelivery(std::function<void()> action) {
  bareQueue_->Push(std::move(action));
  NativeMethods::PostMessageW(window_.Handle(), kBareMessage, 0, 0);
}

bool WindowsHotkeys::AcceptsModifierOnly() {
  if (!acceptsModifierOnly_) {
    acceptsModifierOnly_ =
        NativeMethods::RegisterHotKey(window_.Handle(), kModifierOnlyProbeId, MOD_ALT | MOD_CONTROL | MOD_SHIFT, 0) != 0;
    if (*acceptsModifierOnly_) NativeMethods::UnregisterHotKey(window_.Handle(), kModifierOnlyProbeId);
  }
  return *acceptsModifierOnly_;
}

bool WindowsHotkeys::ProbeTaken(const KeyCombo& combo) {
  const int id = nextId_++;
  if (NativeMethods::RegisterHotKey(window_.Handle(), id, ToWin32Modifiers(combo.Modifiers), combo.KeyCode.value_or(0))) {
    NativeMethods::UnregisterHotKey(window_.Handle(), id);
    return false;
  }
  return NativeMethods::GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
}

bool WindowsHotkeys::CanRegister(const KeyCombo& combo) {
  if (!combo.KeyCode || (combo.Modifiers & ComboWin)) return true;
  return !ProbeTaken(combo);
}

bool WindowsHotkeys::MightConflict(const KeyCombo& combo) {
  if (!combo.KeyCode || !(combo.Modifiers & ComboWin)) return false;
  // A trial would fail on the program's own hold; its registration already learned the answer.
  const std::uint64_t key = KeyOf(*combo.KeyCode, ToWin32Modifiers(combo.Modifiers));
  if (taken_.count(key) != 0) return heldElsewhere_.count(key) != 0;
  return ProbeTaken(combo);
}

KeyboardHookThread& WindowsHotkeys::HookThread() {
  if (!hookThread_) {
    hookThread_ = std::make_unique<KeyboardHookThread>([this](const QString& line) {
      if (Log) Log(line);
    });
  }
  return *hookThread_;
}

DictationKeyHook& WindowsHotkeys::ChordHook() {
  if (!chordHook_) chordHook_ = std::make_unique<DictationKeyHook>(window_, HookThread());
  return *chordHook_;
}

ModifierOnlyHook& WindowsHotkeys::ModifierHook() {
  if (!modifierHook_) modifierHook_ = std::make_unique<ModifierOnlyHook>(window_, HookThread());
  return *modifierHook_;
}

void WindowsHotkeys::Dispose() {
  if (std::exchange(*disposed_, true)) return;
  for (const auto& [id, action] : std::map<int, std::function<void()>>(handlers_)) {
    NativeMethods::UnregisterHotKey(window_.Handle(), id);
  }
  handlers_.clear();
  taken_.clear();
  heldElsewhere_.clear();
  if (modifierHook_) modifierHook_->Dispose();
  modifierHook_.reset();
  if (chordHook_) chordHook_->Dispose();
  chordHook_.reset();
  for (const auto& [slot, hook] : decltype(bareTriggers_)(bareTriggers_)) hook->Dispose();
  bareTriggers_.clear();
  if (hookThread_) hookThread_->Dispose();
  hookThread_.reset();
}
