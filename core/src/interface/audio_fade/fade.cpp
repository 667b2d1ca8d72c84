/*
 * Computes fade volumes by straight-line interpolation and a percentage cut, with no state between
 * calls.
 */
#include "interface/audio_fade/fade.h"

#include <algorithm>

namespace pelko::audio_fade {

double attenuated_volume(double original, std::int64_t attenuation_percent) {
  const auto percent = static_cast<double>(std::clamp<std::int64_t>(attenuation_percent, 0, 100));
  return original * (percent / -100 + 1);
}

std::vector<double> fade_steps(double start, double target, std::int64_t step_count) {
  if (step_count < 2) return {target};
  std::vector<double> steps;
  steps.reserve(static_cast<std::size_t>(step_count));
  for (std::int64_t i = 1; i < step_count; ++i) {
    steps.push_back(static_cast<double>(i) / static_cast<double>(step_count) * (target - start) + start);
  }
  // Pushed as given rather than computed, so rounding cannot miss the target: 0 to 1 in 4 steps
  // gives 0.25, 0.5, 0.75, 1.
  steps.push_back(target);
  return steps;
}

}  // namespace pelko::audio_fade
