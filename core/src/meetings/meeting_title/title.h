#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::meetings {

// The text's white-space words joined with single spaces; none when nothing remains.
std::optional<std::string> tidy_whitespace(std::string_view text);

// The text unchanged when it has at most `count` grapheme clusters; otherwise its first `count`
// clusters without a partial last word, followed by "…".
std::string shorten_to_graphemes(std::string_view text, std::size_t count);

// Whether a text names a web address, host, IP address or path, which never makes a title. A text
// the matcher gives up on counts as one.
bool mentions_address(std::string_view text);

// A title from a line's tidied text: its first sentence when that reads like a title.
std::optional<std::string> sentence_title(std::string_view tidied);

}  // namespace pelko::meetings
