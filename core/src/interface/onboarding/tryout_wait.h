#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pelko::onboarding {

// One reading of a download's progress: seconds on any one clock, and the completed share.
struct ProgressSample {
  double seconds = 0;
  double fraction = 0;
};

// Whether the samples can be estimated from: at least one, every fraction within 0 … 1, and the
// times rising strictly.
bool samples_valid(std::span<const ProgressSample> samples);

// The seconds a download still needs, judged from the progress of the last 15 seconds and given
// in steps of 5 seconds, from 5 to 1800; none when the window shows too little progress or time,
// the download is complete, or the wait would exceed half an hour. The samples must be valid.
std::optional<std::uint64_t> remaining_seconds(std::span<const ProgressSample> samples);

}  // namespace pelko::onboarding
