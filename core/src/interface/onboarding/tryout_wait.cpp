#include "interface/onboarding/tryout_wait.h"

#include <algorithm>
#include <cmath>

namespace pelko::onboarding {
namespace {

constexpr double window_seconds = 15;
constexpr double least_progress = 0.001;
constexpr double least_span_seconds = 3;
constexpr double step_seconds = 5;
constexpr double longest_wait_seconds = 1800;
// Four machine epsilons below 1: keeps an exact multiple of the step from rounding up a whole
// step through floating-point noise.
constexpr double below_one = 1 - 0x1p-50;

}  // namespace

bool samples_valid(std::span<const ProgressSample> samples) {
  if (samples.empty()) return false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const ProgressSample& sample = samples[i];
    if (!std::isfinite(sample.seconds) || !(sample.fraction >= 0 && sample.fraction <= 1)) return false;
    if (i > 0 && !(sample.seconds > samples[i - 1].seconds)) return false;
  }
  return true;
}

std::optional<std::uint64_t> remaining_seconds(std::span<const ProgressSample> samples) {
  const ProgressSample last = samples.back();
  // The first sample at most the window before the last; the times rise, so a bisection finds it.
  const ProgressSample start = *std::partition_point(
      samples.begin(), samples.end(),
      [&](const ProgressSample& sample) { return last.seconds - sample.seconds > window_seconds; });
  const double span = last.seconds - start.seconds;
  if (start.fraction + least_progress >= last.fraction || last.fraction >= 1 || span < least_span_seconds) {
    return std::nullopt;
  }
  const double rate = (last.fraction - start.fraction) / span;
  const double remaining = (1 - last.fraction) / rate;
  const double steps = std::max(1.0, std::ceil(remaining / step_seconds * below_one));
  const double seconds = steps * step_seconds;
  if (seconds > longest_wait_seconds) return std::nullopt;
  return static_cast<std::uint64_t>(seconds);
}

}  // namespace pelko::onboarding
