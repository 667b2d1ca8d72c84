#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::model_adapter {

// The chat prompt of one model family around a system and a user text, with the family's thinking
// phase switched on or off where it has one; none for a family name that is not known.
std::optional<std::string> render_prompt(std::string_view adapter, std::string_view system, std::string_view user,
                                         bool thinking);

}  // namespace pelko::model_adapter
