#include "dictation/capture_tail/speaking.h"

#include <algorithm>

#include "dictation/loudness/percentile.h"

namespace pelko::capture_tail {
namespace {

// Fewer frames than this say nothing about speech.
constexpr std::size_t min_frames = 25;
// The last frames searched for a loud one: silence_seconds / frame_seconds.
constexpr std::size_t recent_frames = 10;

}  // namespace

bool is_speaking(const std::vector<std::optional<double>>& frames) {
  if (frames.size() < min_frames) return false;
  const std::vector<double> values = loudness::sorted_values(frames);
  if (values.empty()) return false;

  const double loud = loudness::percentile(values, 0.9);
  const double quiet = loudness::percentile(values, 0.1);
  if (loud - quiet < min_contrast_decibels) return false;
  const double threshold = (loud + quiet) / 2;
  return std::any_of(frames.end() - recent_frames, frames.end(),
                     [threshold](const std::optional<double>& frame) { return frame && *frame > threshold; });
}

}  // namespace pelko::capture_tail
