#pragma once

#include <optional>
#include <vector>

namespace pelko::capture_tail {

// Recording always goes on this long after the release.
inline constexpr double grace_seconds = 0.4;
// While the user is still speaking recording goes on, but ends this long after the release.
inline constexpr double extra_max_seconds = 0.8;
// The span of the last frames that the speaking test looks at.
inline constexpr double silence_seconds = 0.2;
inline constexpr double frame_seconds = 0.02;
// Smallest spread of loudness at which speech can be told from the background.
inline constexpr double min_contrast_decibels = 12;

// Whether the user is still speaking, from frame loudness values in decibels, oldest first; a frame
// without a value keeps its place but never counts.
bool is_speaking(const std::vector<std::optional<double>>& frames);

}  // namespace pelko::capture_tail
