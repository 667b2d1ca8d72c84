#pragma once

#include <cstdint>
#include <vector>

namespace pelko::audio_fade {

// The most steps a fade may ask for; a fade is a handful of steps, and the answer holds one
// number per step.
inline constexpr std::int64_t max_fade_steps = 1000;

// The volume lowered by a percentage; only 0 to 100 has effect. The volume itself is not clamped.
double attenuated_volume(double original, std::int64_t attenuation_percent);

// The volumes to set one after another from `start` to exactly `target`, the start excluded;
// fewer than two steps is the target alone. `step_count` is at most `max_fade_steps`.
std::vector<double> fade_steps(double start, double target, std::int64_t step_count);

}  // namespace pelko::audio_fade
