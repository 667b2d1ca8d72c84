#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::styled_selection {

// The instruction with the flavour in place of its placeholder, inserted as it is; none for a
// language or tone without one.
std::optional<std::string> style_instruction(std::string_view language, std::string_view tone, std::string_view flavor);

// Restyling happens in the text's own language when it has instructions, else in English.
bool has_instructions(std::string_view language);

// The formatted text of a selection is used when it is at least 90 % of the expected length.
bool prefers_styled(std::uint64_t styled_length, std::uint64_t expected_length);

}  // namespace pelko::styled_selection
