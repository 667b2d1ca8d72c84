/*
 * Judges a recording by one high percentile of its frame loudness.
 */
#include "dictation/quiet_mic/check.h"

#include "dictation/loudness/percentile.h"

namespace pelko::quiet_mic {

QuietVerdict check_quiet(const std::vector<std::optional<double>>& frames) {
  const std::vector<double> values = loudness::sorted_values(frames);
  if (values.empty()) return {};
  const double loudness = loudness::percentile(values, 0.95);
  // The comparison is strict, so exactly -42 is not quiet.
  return {loudness < threshold_decibels, loudness};
}

}  // namespace pelko::quiet_mic
