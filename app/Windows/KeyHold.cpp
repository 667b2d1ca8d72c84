#include "Windows/KeyHold.h"

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

#include "Windows/Win32/NativeMethods.h"

namespace {

bool Down(int vk) { return (NativeMethods::GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

namespace HeldModifiers {

bool Any() { return Down(0x11) || Down(0x12) || Down(0x10) || Down(0x5B) || Down(0x5C); }

std::int16_t GetKeyState(int vk) { return NativeMethods::GetKeyState(vk); }

QCoro::Task<bool> WaitForRelease(std::function<bool()> held, std::function<QCoro::Task<>(int ms)> delay) {
  if (!held) held = &Any;
  for (int waited = 0;; waited += 20) {
    if (!held()) co_return true;
    if (waited >= 2000) co_return false;
    if (delay) {
      co_await delay(20);
    } else {
      co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
  }
}

}  // namespace HeldModifiers

HotkeyHold::HotkeyHold(const KeyCombo& combo, std::int64_t pressedAt, std::function<bool(const KeyCombo&)> held)
    : combo_(combo),
      pressedAt_(pressedAt),
      constants_(CoreBridge::DictationPressConstants()),
      held_(std::move(held)),
      nextSampleAt_(pressedAt) {}

bool HotkeyHold::PhysicallyHeld(const KeyCombo& combo) {
  if (combo.KeyCode && !Down(static_cast<int>(*combo.KeyCode))) return false;
  if ((combo.Modifiers & ComboControl) && !Down(0x11)) return false;
  if ((combo.Modifiers & ComboAlt) && !Down(0x12)) return false;
  if ((combo.Modifiers & ComboShift) && !Down(0x10)) return false;
  return !(combo.Modifiers & ComboWin) || Down(0x5B) || Down(0x5C);
}

HotkeyHold::Poll HotkeyHold::Sample(std::int64_t now, bool force) {
  if (pollBroken_) return {lastMode_, false, true};
  if (!force && now < nextSampleAt_) return {lastMode_, false, false};
  const bool held = held_(combo_);
  const double elapsed = std::max(0.0, static_cast<double>(now - pressedAt_) / 1000.0);
  const std::optional<double> releasedAfter =
      !held && elapsed < constants_.HoldThresholdSeconds ? std::optional<double>(elapsed) : std::nullopt;
  lastMode_ = CoreBridge::DictationPressMode(QStringLiteral("hotkey"), releasedAfter, elapsed, held);
  if (now < nextSampleAt_) return {lastMode_, false, false};
  nextSampleAt_ = now + static_cast<std::int64_t>(constants_.PollIntervalSeconds * 1000);
  if (held) {
    releasedAt_.reset();
  } else if (!releasedAt_) {
    releasedAt_ = now;
  }
  samples_.push_back(held);
  const QString verdict = CoreBridge::DictationHoldPoll(samples_, elapsed);
  if (held) samples_ = {true};
  pollBroken_ = verdict == QStringLiteral("pollBroken");
  return {lastMode_, verdict == QStringLiteral("released"), pollBroken_};
}
