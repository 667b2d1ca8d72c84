#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::shortcut_label {

// Labels list a combination's modifiers in this order, whatever order they were given in. "key"
// holds a place here but is shown on no platform.
inline constexpr std::array<std::string_view, 6> modifier_order = {"control", "option", "shift",
                                                                   "command", "win",    "key"};

inline constexpr std::array<std::string_view, 2> platforms = {"mac", "windows"};

enum class Style { spelled, dense };

// What a key is called on a platform; none when it has no name there.
std::optional<std::string_view> key_display_name(std::string_view key, std::string_view platform);

// The keys a label accepts by name: "enter", "escape", "space", then "f1" to "f24".
std::span<const std::string> named_keys();

// The names of the modifier order that have a display name on the platform, in that order.
std::vector<std::string_view> platform_modifiers(std::string_view platform);

// The label of a combination given as key names in any order; none when a key cannot be shown
// on the platform (which must be one of `platforms`) or nothing would be shown at all.
std::optional<std::string> shortcut_label(std::span<const std::string> keys, std::string_view platform, Style style);

}  // namespace pelko::shortcut_label
