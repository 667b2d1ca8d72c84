#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelko::dictation_press_mode {

// A press held this long, or released this late, is a hold.
inline constexpr double hold_threshold_seconds = 0.5;
// Shortest recording, in seconds.
inline constexpr double min_recording_seconds = 0.4;
inline constexpr double poll_interval_seconds = 0.05;
// Consecutive polls that missed the key before it counts as released.
inline constexpr std::uint64_t poll_misses_to_release = 3;
// A poll that has never seen the key held by then counts as broken.
inline constexpr double poll_self_check_seconds = 0.5;

enum class PressSource { hotkey, menu };
inline constexpr std::string_view press_source_names[] = {"hotkey", "menu"};

enum class PressMode { undecided, hold_to_talk, secretary };
inline constexpr std::string_view press_mode_names[] = {"undecided", "holdToTalk", "secretary"};

struct Press {
  PressSource source = PressSource::hotkey;
  double elapsed_seconds = 0;
  std::optional<double> released_after_seconds;  // none while the key is down
  std::optional<bool> modifier_held;             // none when the program cannot tell
};

// Whether a start is a hold-to-talk press or starts secretary mode, or too early to tell.
PressMode press_mode(const Press& press);

enum class HoldVerdict { held, released, poll_broken };
inline constexpr std::string_view hold_verdict_names[] = {"held", "released", "pollBroken"};

// Whether a held key is still held, from the latest polls (oldest first).
HoldVerdict hold_poll(const std::vector<bool>& samples, double elapsed_seconds);

}  // namespace pelko::dictation_press_mode
