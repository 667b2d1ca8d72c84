#pragma once

#include <array>
#include <string_view>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::usage {

// The kinds of smart-keyboard events that are counted, in order; "undone" stays out of the total.
inline constexpr std::array<std::string_view, 6> keyboard_kinds = {
    "layout", "context", "letter", "typo", "typoModel", "undone",
};

// The event sent for a closed counting window: {"event", "isEmpty"}.
json::Value window_event(const json::Keys& window);

}  // namespace pelko::usage
