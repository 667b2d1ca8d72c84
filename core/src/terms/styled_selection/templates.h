#pragma once

#include <optional>
#include <string_view>

namespace pelko::styled_selection {

// The restyling instruction for an instruction language ("en" or "ru") and a tone
// ("professional", "friendly" or "prompt"), with its one "{flavor}" placeholder; none for any
// other language or tone.
std::optional<std::string_view> instruction_template(std::string_view language, std::string_view tone);

// The system text under which dictated text runs as a request for the local model.
std::string_view prompt_instruction();

}  // namespace pelko::styled_selection
