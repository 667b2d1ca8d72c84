#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::meetings {

// The trimmed name under a speaker number written in decimal; none when there is no such key,
// the value is not a text or it is blank.
std::optional<std::string> speaker_name_for_number(std::string_view number, const json::Value* names);

// Each "speaker N" or "speakerN" (any ASCII case, N without a leading zero, standing as a word of
// its own) whose number has a name, replaced by that name.
std::string replace_speaker_placeholders(std::string_view text, const json::Value* names);

}  // namespace pelko::meetings
