/*
 * Bounds the history list width: 100 gives 260, 900 gives 560, and 0 or NaN gives 300.
 */
#include "interface/layout/limits.h"

#include <algorithm>
#include <cmath>

namespace pelko::layout {

double history_split_width(double wanted) {
  if (!std::isfinite(wanted) || !(wanted > 0)) return history_fallback;
  return std::clamp(wanted, history_minimum, history_maximum);
}

}  // namespace pelko::layout
