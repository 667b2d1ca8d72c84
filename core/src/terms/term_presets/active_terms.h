#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "terms/term_presets/terms.h"

namespace pelko::term_presets {

inline constexpr std::string_view general_preset_id = "general";
inline constexpr std::string_view interface_name_prefix = "settings.terms.preset.";
inline constexpr int maximum_identifier_length = 64;
inline constexpr int minimum_working_terms = 11;

// The language whose term vocabulary is shown when the user has chosen none.
inline constexpr std::string_view default_vocabulary_language = "ru";

// The terms of a dictation: the general preset's (when included), then those of the chosen
// preset when it applies to the language, merged by text. Only the lists used are read.
std::vector<TermEntry> active_terms(std::span<const json::Value> presets, const std::optional<std::string>& preset_id,
                                    std::string_view language, bool includes_general);

}  // namespace pelko::term_presets
