/*
 * Walks both lists to the length of the longer one and stops at the first unequal pair; running
 * out of parts means equality.
 */
#include "services/update_feed/versions.h"

#include <algorithm>

namespace pelko::update_feed {

std::strong_ordering compare_version_numbers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::int64_t left = i < a.size() ? a[i] : 0;
    const std::int64_t right = i < b.size() ? b[i] : 0;
    if (left != right) return left <=> right;
  }
  return std::strong_ordering::equal;
}

}  // namespace pelko::update_feed
