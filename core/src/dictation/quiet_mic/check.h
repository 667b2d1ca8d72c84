#pragma once

#include <optional>
#include <vector>

namespace pelko::quiet_mic {

// The stretch of recording the program measures.
inline constexpr double window_seconds = 1.5;
inline constexpr double frame_seconds = 0.02;
// Loudness below which a recording counts as quiet.
inline constexpr double threshold_decibels = -42;

struct QuietVerdict {
  bool quiet = false;
  std::optional<double> loudness_decibels;  // none when no frame has a value
};

// Whether a recording was so quiet that the user should check the microphone: the 95th percentile
// of the frame loudness values below the threshold. Frames without a value are skipped.
QuietVerdict check_quiet(const std::vector<std::optional<double>>& frames);

}  // namespace pelko::quiet_mic
