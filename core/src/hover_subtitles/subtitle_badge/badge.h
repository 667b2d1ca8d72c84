#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::subtitle_badge {

// The language a subtitle line is marked with, among the caller's candidates: from the script of
// a long enough text, else the previous badge, else the first candidate.
std::optional<std::string> subtitle_language_badge(std::string_view text, const std::vector<std::string>& candidates,
                                                   const std::optional<std::string>& previous);

}  // namespace pelko::subtitle_badge
