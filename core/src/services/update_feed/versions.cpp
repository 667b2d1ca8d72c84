#include "services/update_feed/versions.h"

#include <algorithm>
#include <charconv>

namespace pelko::update_feed {

std::optional<std::vector<std::int64_t>> parse_version_numbers(std::string_view text) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string_view part = text.substr(start, dot - start);
    if (part.empty()) return std::nullopt;
    for (const char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t number = 0;
    const auto result = std::from_chars(part.data(), part.data() + part.size(), number);
    if (result.ec != std::errc{}) return std::nullopt;
    numbers.push_back(number);
    if (dot == text.size()) return numbers;
    start = dot + 1;
  }
}

std::strong_ordering compare_version_numbers(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::int64_t left = i < a.size() ? a[i] : 0;
    const std::int64_t right = i < b.size() ? b[i] : 0;
    if (left != right) return left <=> right;
  }
  return std::strong_ordering::equal;
}

}  // namespace pelko::update_feed
