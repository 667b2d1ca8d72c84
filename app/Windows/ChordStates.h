#pragma once

#include <cstdint>

// The step functions of the dictation key hooks: each takes one key event (virtual key, down,
// Windows modifier flags as held after the event) and answers what to do with it.

// A combination with a main key, such as Win+Space; Escape matches whatever modifiers are held.
struct DictationChordState {
  struct Answer {
    bool Swallow = false, Pressed = false, Released = false, MaskMenu = false;
    bool operator==(const Answer&) const = default;
  };
  std::uint32_t Key = 0;
  std::uint32_t Modifiers = 0;
  bool Active = false;
  bool KeyHeld = false;
  Answer Step(std::uint32_t key, bool down, std::uint32_t modifiers);
};

// A set of modifiers pressed alone: pressed when a modifier event makes the held set exactly the
// chord's; released when the set changes, or at once when another key joins it.
struct ModifierChordState {
  struct Answer {
    bool Deliver = false, Pressed = false;
    bool operator==(const Answer&) const = default;
  };
  std::uint32_t Modifiers = 0;
  bool Active = false;
  bool Spoiled = false;
  Answer Step(std::uint32_t key, bool down, std::uint32_t modifiers);
};

// A single key, or a single modifier, held alone past a threshold. Phase 0 idle, 1 waiting for the
// threshold, 2 held past it.
struct BareTriggerState {
  struct Answer {
    bool Swallow = false, StartTimer = false, StopTimer = false, Released = false;
    bool operator==(const Answer&) const = default;
  };
  bool IsKey = false;
  std::uint32_t Key = 0;
  std::uint32_t Modifiers = 0;
  int Phase = 0;
  std::uint32_t Started = 0;
  Answer Step(std::uint32_t key, bool down, std::uint32_t modifiers, bool repeat);
};
