#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::style_groups {

// The text cut after every sentence end (with the white space that follows it), the pieces
// gathered into groups whose token estimate stays within 60 % of one answer's output budget.
// A piece larger than that stands alone and is never split.
std::vector<std::string> style_groups(std::string_view text, std::uint64_t max_output_tokens);

// The groups back together, each processed text in place of its group with the group's own
// surrounding white space; the group itself wherever processing gave nothing.
std::string join_style_groups(const std::vector<std::string>& parts, const std::vector<std::optional<std::string>>& styled);

}  // namespace pelko::style_groups
