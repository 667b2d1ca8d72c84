#pragma once

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Windows/KeyCombo.h"

// Whether a modifier key is down now, and waiting until none is (before sending keystrokes).
namespace HeldModifiers {

bool Any();
// The state Windows keeps for the key: high bit down, low bit toggled.
std::int16_t GetKeyState(int vk);
// Asks `held` (default `Any`) every 20 ms for about 2 s; true once it answers false. `delay`
// (default a timer) waits the given milliseconds; the calling thread is never blocked.
QCoro::Task<bool> WaitForRelease(std::function<bool()> held = {},
                                 std::function<QCoro::Task<>(int ms)> delay = {});

}  // namespace HeldModifiers

// Samples whether a dictation combination registered with Windows is still held, and asks the
// core for the press mode and the release (the shell's press poll).
class HotkeyHold {
 public:
  struct Poll {
    CoreBridge::PressMode Mode = CoreBridge::PressMode::Undecided;
    bool Released = false;
    bool PollBroken = false;
    bool operator==(const Poll&) const = default;
  };

  HotkeyHold(const KeyCombo& combo, std::int64_t pressedAt,
             std::function<bool(const KeyCombo&)> held = &HotkeyHold::PhysicallyHeld);
  Poll Sample(std::int64_t now, bool force);
  std::optional<std::int64_t> ReleasedAt() const { return releasedAt_; }
  static bool PhysicallyHeld(const KeyCombo& combo);

 private:
  KeyCombo combo_;
  std::int64_t pressedAt_;
  CoreBridge::PressConstantsRecord constants_;
  std::function<bool(const KeyCombo&)> held_;
  std::vector<bool> samples_;
  std::int64_t nextSampleAt_;
  CoreBridge::PressMode lastMode_ = CoreBridge::PressMode::Undecided;
  bool pollBroken_ = false;
  std::optional<std::int64_t> releasedAt_;
};
