#include "Windows/KeyHooks.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Foundation/SystemFailureException.h"
#include "Windows/WindowsHotkeys.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

constexpr UINT kModifierOnlyMessage = 0x8101;
constexpr UINT kChordMessage = 0x8110;

}  // namespace

DictationKeyHook::DictationKeyHook(MessageWindow& window, KeyboardHookThread& hooks)
    : window_(window.Handle()), hooks_(hooks) {
  window.Handlers.push_back([queues = queues_](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != kChordMessage) return std::nullopt;
    for (;;) {
      std::unique_lock lock(queues->mu);
      if (queues->recordings.empty()) break;
      auto [recorder, combo] = std::move(queues->recordings.front());
      queues->recordings.pop_front();
      lock.unlock();
      if (!recorder->cancelled) recorder->callback(combo);
    }
    for (;;) {
      std::unique_lock lock(queues->mu);
      if (queues->deliveries.empty()) break;
      auto [watch, at, pressed] = std::move(queues->deliveries.front());
      queues->deliveries.pop_front();
      lock.unlock();
      if (!watch->removed) watch->callback(pressed, at);
    }
    return 0;
  });
  listener_ = std::make_shared<std::function<bool(const KeyboardHookThread::KeyEvent&)>>(
      [this](const KeyboardHookThread::KeyEvent& event) { return OnKey(event); });
  hooks_.Add(listener_, [this] { StartAfresh(); });
}

DictationKeyHook::~DictationKeyHook() { Dispose(); }

bool DictationKeyHook::OnKey(const KeyboardHookThread::KeyEvent& event) {
  const bool wasSwallowed = swallowed_.count(event.Key) != 0;
  if (!event.Down) swallowed_.erase(event.Key);
  bool swallow = wasSwallowed;
  bool post = false;

  if (pending_ && event.Down && (event.Modifiers & 8) && !KeyboardHookThread::IsModifier(event.Key) && !wasSwallowed) {
    swallowed_.insert(event.Key);
    const KeyCombo combo{event.Key, ((event.Modifiers & 7) << 1) | ComboWin};
    {
      std::lock_guard lock(queues_->mu);
      queues_->recordings.emplace_back(std::exchange(pending_, nullptr), combo);
    }
    hooks_.Post([] { KeyboardInput::MaskMenu(); });
    NativeMethods::PostMessageW(window_, kChordMessage, 0, 0);
    return true;
  }

  bool maskMenu = false;
  for (const auto& watch : watches_) {
    const auto step = watch->state.Step(event.Key, event.Down, event.Modifiers);
    if (step.Released) {
      std::lock_guard lock(queues_->mu);
      queues_->deliveries.emplace_back(watch, event.At, false);
      post = true;
    }
    if (step.Pressed && !wasSwallowed) {
      swallowed_.insert(event.Key);
      maskMenu = maskMenu || step.MaskMenu;
      std::lock_guard lock(queues_->mu);
      queues_->deliveries.emplace_back(watch, event.At, true);
      post = true;
    }
    swallow = swallow || step.Swallow;
  }
  if (post) NativeMethods::PostMessageW(window_, kChordMessage, 0, 0);
  if (maskMenu) hooks_.Post([] { KeyboardInput::MaskMenu(); });
  return swallow;
}

void DictationKeyHook::StartAfresh() {
  swallowed_.clear();
  bool post = false;
  for (const auto& watch : watches_) {
    if (watch->state.Active) {
      std::lock_guard lock(queues_->mu);
      queues_->deliveries.emplace_back(watch, static_cast<std::int64_t>(NativeMethods::GetTickCount64()), false);
      post = true;
    }
    watch->state.Active = watch->state.KeyHeld = false;
  }
  if (post) NativeMethods::PostMessageW(window_, kChordMessage, 0, 0);
}

RegistrationPtr DictationKeyHook::WatchCombo(const KeyCombo& combo, Callback callback) {
  auto watch = std::make_shared<Watch>();
  watch->state.Key = combo.KeyCode.value_or(0);
  watch->state.Modifiers = WindowsHotkeys::ToWin32Modifiers(combo.Modifiers);
  watch->callback = std::move(callback);
  hooks_.Invoke([&] { watches_.push_back(watch); });
  return std::make_unique<Registration>([this, watch, disposed = disposed_] {
    watch->removed = true;
    if (!*disposed) hooks_.Invoke([&] { std::erase(watches_, watch); });
  });
}

RegistrationPtr DictationKeyHook::RecordWinCombo(std::function<void(const KeyCombo&)> callback) {
  auto recorder = std::make_shared<Recorder>();
  recorder->callback = std::move(callback);
  hooks_.Invoke([&] { pending_ = recorder; });
  return std::make_unique<Registration>([this, recorder, disposed = disposed_] {
    recorder->cancelled = true;
    if (!*disposed) {
      hooks_.Invoke([&] {
        if (pending_ == recorder) pending_.reset();
      });
    }
  });
}

void DictationKeyHook::Dispose() {
  if (std::exchange(*disposed_, true)) return;
  hooks_.Remove(listener_);
  hooks_.Invoke([this] {
    for (const auto& watch : watches_) watch->removed = true;
    watches_.clear();
    if (pending_) pending_->cancelled = true;
    pending_.reset();
  });
  std::lock_guard lock(queues_->mu);
  queues_->recordings.clear();
  queues_->deliveries.clear();
}

ModifierOnlyHook::ModifierOnlyHook(MessageWindow& window, KeyboardHookThread& hooks)
    : window_(window.Handle()), hooks_(hooks) {
  window.Handlers.push_back([queue = queue_](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != kModifierOnlyMessage) return std::nullopt;
    for (;;) {
      std::unique_lock lock(queue->mu);
      if (queue->deliveries.empty()) break;
      auto [watch, pressed] = std::move(queue->deliveries.front());
      queue->deliveries.pop_front();
      lock.unlock();
      if (watch->removed) continue;
      if (pressed) {
        watch->onPressed();
      } else if (watch->onReleased) {
        watch->onReleased();
      }
    }
    return 0;
  });
  listener_ = std::make_shared<std::function<bool(const KeyboardHookThread::KeyEvent&)>>(
      [this](const KeyboardHookThread::KeyEvent& event) { return OnKey(event); });
  hooks_.Add(listener_, [this] { StartAfresh(); });
}

ModifierOnlyHook::~ModifierOnlyHook() { Dispose(); }

bool ModifierOnlyHook::OnKey(const KeyboardHookThread::KeyEvent& event) {
  bool post = false;
  for (const auto& watch : watches_) {
    const auto step = watch->state.Step(event.Key, event.Down, event.Modifiers);
    if (!step.Deliver) continue;
    std::lock_guard lock(queue_->mu);
    queue_->deliveries.emplace_back(watch, step.Pressed);
    post = true;
  }
  if (post) NativeMethods::PostMessageW(window_, kModifierOnlyMessage, 0, 0);
  return false;
}

void ModifierOnlyHook::StartAfresh() {
  bool post = false;
  for (const auto& watch : watches_) {
    if (watch->state.Active && !watch->state.Spoiled) {
      std::lock_guard lock(queue_->mu);
      queue_->deliveries.emplace_back(watch, false);
      post = true;
    }
    watch->state.Active = watch->state.Spoiled = false;
  }
  if (post) NativeMethods::PostMessageW(window_, kModifierOnlyMessage, 0, 0);
}

RegistrationPtr ModifierOnlyHook::Watch(std::uint32_t modifiers, std::function<void()> onPressed,
                                        std::function<void()> onReleased) {
  const std::uint32_t win32 = WindowsHotkeys::ToWin32Modifiers(modifiers);
  if (win32 == 0) throw SystemFailureException::NotAvailable(QStringLiteral("сочетание пустое"));
  auto watch = std::make_shared<WatchState>();
  watch->state.Modifiers = win32;
  watch->onPressed = std::move(onPressed);
  watch->onReleased = std::move(onReleased);
  hooks_.Invoke([&] { watches_.push_back(watch); });
  return std::make_unique<Registration>([this, watch, disposed = disposed_] {
    watch->removed = true;
    if (!*disposed) hooks_.Invoke([&] { std::erase(watches_, watch); });
  });
}

void ModifierOnlyHook::Dispose() {
  if (std::exchange(*disposed_, true)) return;
  hooks_.Remove(listener_);
  hooks_.Invoke([this] {
    for (const auto& watch : watches_) watch->removed = true;
    watches_.clear();
  });
}

BareTriggerHook::BareTriggerHook(KeyboardHookThread& hooks, const KeyCombo& combo, double thresholdSeconds,
                                 Delivery deliver, DictationKeyHook::Callback callback)
    : hooks_(hooks), deliver_(std::move(deliver)), callback_(std::move(callback)) {
  const std::uint32_t modifiers = WindowsHotkeys::ToWin32Modifiers(combo.Modifiers);
  if (combo.KeyCode && modifiers != 0) {
    throw SystemFailureException::NotAvailable(QStringLiteral("голая клавиша не несёт модификатор"));
  }
  if (!combo.KeyCode && (modifiers == 0 || (modifiers & (modifiers - 1)) != 0)) {
    throw SystemFailureException::NotAvailable(QStringLiteral("голый модификатор — ровно один, не набор"));
  }
  state_.IsKey = combo.KeyCode.has_value();
  state_.Key = combo.KeyCode.value_or(0);
  state_.Modifiers = modifiers;
  timerId_ = hooks_.NextTimerId();
  thresholdMs_ = static_cast<std::uint32_t>(std::clamp(std::round(thresholdSeconds * 1000), 1.0, 4294967295.0));
  masksMenu_ = !combo.KeyCode && (combo.Modifiers == ComboWin || combo.Modifiers == ComboAlt);
  listener_ = std::make_shared<std::function<bool(const KeyboardHookThread::KeyEvent&)>>(
      [this](const KeyboardHookThread::KeyEvent& event) { return OnKey(event); });
  hooks_.Add(listener_, [this] { StartAfresh(); });
}

BareTriggerHook::~BareTriggerHook() { Dispose(); }

bool BareTriggerHook::OnKey(const KeyboardHookThread::KeyEvent& event) {
  const auto step = state_.Step(event.Key, event.Down, event.Modifiers, event.Repeat);
  if (step.StartTimer) {
    pressAt_ = event.At;
    hooks_.StartHoldTimer(timerId_, thresholdMs_, [this] { ThresholdPassed(); });
  }
  if (step.StopTimer) hooks_.StopHoldTimer(timerId_);
  if (step.Released) Deliver(false, event.At);
  return step.Swallow;
}

void BareTriggerHook::StartAfresh() {
  if (state_.Phase == 1) hooks_.StopHoldTimer(timerId_);
  if (state_.Phase == 2) Deliver(false, static_cast<std::int64_t>(NativeMethods::GetTickCount64()));
  state_.Phase = 0;
}

void BareTriggerHook::ThresholdPassed() {
  if (state_.Phase != 1) return;
  state_.Phase = 2;
  if (masksMenu_) KeyboardInput::MaskMenu();
  Deliver(true, pressAt_);
}

void BareTriggerHook::Deliver(bool pressed, std::int64_t at) {
  deliver_([callback = callback_, disposed = disposed_, pressed, at] {
    if (pressed && *disposed) return;
    callback(pressed, at);
  });
}

void BareTriggerHook::Dispose() {
  if (disposed_->exchange(true)) return;
  hooks_.Remove(listener_);
  hooks_.StopHoldTimer(timerId_);
}
