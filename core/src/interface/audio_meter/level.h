#pragma once

namespace pelko::audio_meter {

// The meter rises quickly and falls slowly.
inline constexpr double attack = 0.6;
inline constexpr double release = 0.15;

struct DecibelRange {
  double minimum = -60.0;
  double maximum = 0.0;
};

// The next meter value from the RMS amplitude of the latest audio and the previous meter value.
// The previous value is not clamped, so one outside 0..1 carries through.
double meter_level(double rms, double smoothed, DecibelRange range);

}  // namespace pelko::audio_meter
