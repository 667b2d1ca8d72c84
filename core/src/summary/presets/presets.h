#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::summary {

inline constexpr std::array<std::string_view, 6> summary_presets = {
    "standard", "brief", "lecture", "essay", "topicChapters", "followUpEmail"};
inline constexpr std::array<std::string_view, 3> detail_levels = {"brief", "normal", "detailed"};
inline constexpr std::array<std::string_view, 5> fact_kinds = {"topic", "decision", "action", "risk", "openQuestion"};

// The presets whose summary is running text written from the facts.
bool is_prose_preset(std::string_view preset);

// The section kinds of a preset in display order; a text outside the list takes the standard ones.
std::vector<std::string_view> preset_section_kinds(std::string_view preset);

// The form of the summary for a preset.
json::Value summary_format(std::string_view preset);

// A detail level as it counts: "brief", "detailed", or "normal" for anything else.
std::string_view known_detail(std::string_view level);

// The worked example sentence of a detail level in "uk", "ru" or (for every other code) English.
std::string_view summary_detail_example(std::string_view level, std::string_view language);

// The level's guidance sentence, then ` Example: "<example>"`.
std::string prompt_guidance(std::string_view level, std::string_view language);

double output_budget_multiplier(std::string_view level);

// "Ukrainian" for "uk", "Russian" for "ru", "English" for every other text.
std::string_view prompt_language_name(std::string_view language);

json::Value engine_choice(std::string_view mode, bool is_apple_available);

}  // namespace pelko::summary
