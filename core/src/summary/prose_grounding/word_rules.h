#pragma once

#include <optional>
#include <string_view>

namespace pelko::summary {

// A white-space word without the non-alphanumeric characters at its two ends; may be empty.
std::string_view trim_non_alphanumeric(std::string_view word);

// Two ASCII digits or more and no other letter or digit: "2024", "12:30", "3.5", "1,000".
bool is_number_token(std::string_view token);

// A capitalised token inside a sentence: not the first word of its text, and its preceding word
// does not end a sentence.
bool is_name_like(std::string_view token, std::optional<std::string_view> previous_word);

}  // namespace pelko::summary
