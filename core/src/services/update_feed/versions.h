#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelko::update_feed {

// Part by part, a missing part counting as 0: 1.2 equals 1.2.0, and 1.10 follows 1.9.
std::strong_ordering compare_version_numbers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

}  // namespace pelko::update_feed
