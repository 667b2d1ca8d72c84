#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::translation_style {

// The style presets, and those the settings window offers.
inline constexpr std::string_view presets[] = {"none", "prompt", "friendly", "professional"};
inline constexpr std::string_view visible_presets[] = {"none", "prompt", "professional"};

// {"preset", "target", "targets"} as given; nothing is checked.
json::Value translation_style_value(std::string_view preset, const std::vector<std::string>& targets,
                                    std::string_view target);

json::Value translation_style_default_value();

// "en" and the given code when it is a supported one, in canonical order.
std::vector<std::string> translation_style_default_targets_for(std::string_view language);

// The lenient reading of a stored style: repairs what it can, refuses values of the wrong kind.
json::Value translation_style_decode_value(const json::Value& value);

// The strict reading of a style the program built: targets in canonical order without repeats or
// unsupported codes (never empty), the target one of them. Refuses a style without its three keys.
json::Value translation_style_normalize_value(const json::Value& value);

}  // namespace pelko::translation_style
