/*
 * Places an amplitude on a decibel scale and moves the previous meter value towards that position.
 */
#include "interface/audio_meter/level.h"

#include <algorithm>
#include <cmath>

namespace pelko::audio_meter {

double meter_level(double rms, double smoothed, DecibelRange range) {
  const double amplitude = std::clamp(rms, 0.0, 1.0);
  // Silence has no finite logarithm, so it takes the bottom of the range.
  const double decibels = amplitude > 0 ? 20 * std::log10(amplitude) : range.minimum;
  const double position = std::clamp((decibels - range.minimum) / (range.maximum - range.minimum), 0.0, 1.0);
  const double coefficient = position > smoothed ? attack : release;
  return smoothed + (position - smoothed) * coefficient;
}

}  // namespace pelko::audio_meter
