#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::subtitle_badge {

// "ru" for Russian-only letters (ы, э, ё) without Ukrainian-only ones (є, і, ї, ґ), "uk" for the
// reverse, none for both or neither.
std::optional<std::string> decisive_cyrillic_language(std::string_view text);

// The language a subtitle line is marked with, among the caller's candidates: from the script of
// a long enough text, else the previous badge, else the first candidate.
std::optional<std::string> subtitle_language_badge(std::string_view text, const std::vector<std::string>& candidates,
                                                   const std::optional<std::string>& previous);

}  // namespace pelko::subtitle_badge
