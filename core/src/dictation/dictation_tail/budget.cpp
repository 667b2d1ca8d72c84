/*
 * Turns token counts into waiting times, for one text or summed over groups.
 */
#include "dictation/dictation_tail/budget.h"

#include <algorithm>

#include "terms/style_groups/token_estimate.h"

namespace pelko::dictation_tail {

// 100 tokens give 8 + 6 = 14 s, raised to 15; 300 give 26 s; 1000 give 68 s, cut to 45.
double tail_budget_seconds(std::string_view text) {
  const auto tokens = static_cast<double>(style_groups::count_tokens_via_export(text));
  return std::clamp(base_seconds + tokens * per_token_milliseconds / 1000, floor_seconds, ceiling_seconds);
}

double tail_budget_seconds(std::span<const std::string> groups) {
  double seconds = 0;
  for (const auto& group : groups) seconds += tail_budget_seconds(group);
  return seconds;
}

}  // namespace pelko::dictation_tail
