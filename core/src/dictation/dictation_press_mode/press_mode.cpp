/*
 * Judges a key press from times and poll samples alone, keeping no state between calls.
 */
#include "dictation/dictation_press_mode/press_mode.h"

#include <algorithm>

namespace pelko::dictation_press_mode {

PressMode press_mode(const Press& press) {
  if (press.source == PressSource::menu) return PressMode::secretary;
  if (press.released_after_seconds) {
    return *press.released_after_seconds < hold_threshold_seconds ? PressMode::secretary : PressMode::hold_to_talk;
  }
  if (press.elapsed_seconds >= hold_threshold_seconds) {
    // An unknown modifier state is not equal to false, so it counts as a hold; only a certain "not
    // held" gives secretary mode.
    return press.modifier_held == false ? PressMode::secretary : PressMode::hold_to_talk;
  }
  return PressMode::undecided;
}

HoldVerdict hold_poll(const std::vector<bool>& samples, double elapsed_seconds) {
  // Searching from the newest sample makes the distance the run of trailing misses: held, miss,
  // miss gives 2, still held; one more miss gives released.
  const auto last_held = std::find(samples.rbegin(), samples.rend(), true);
  if (last_held == samples.rend()) {
    return elapsed_seconds >= poll_self_check_seconds ? HoldVerdict::poll_broken : HoldVerdict::held;
  }
  const auto misses = static_cast<std::uint64_t>(last_held - samples.rbegin());
  return misses >= poll_misses_to_release ? HoldVerdict::released : HoldVerdict::held;
}

}  // namespace pelko::dictation_press_mode
