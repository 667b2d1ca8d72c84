#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelko::update_feed {

// The numbers of a dotted version text such as "1.4.12"; none when any part is empty or holds
// anything but ASCII digits, or exceeds the signed 64-bit range.
std::optional<std::vector<std::int64_t>> parse_version_numbers(std::string_view text);

// Part by part, a missing part counting as 0: 1.2 equals 1.2.0, and 1.10 follows 1.9.
std::strong_ordering compare_version_numbers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

}  // namespace pelko::update_feed
