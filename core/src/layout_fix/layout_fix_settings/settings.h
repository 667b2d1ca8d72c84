#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::layout_fix {

enum class SettingsRead { clamp, decode };

// A complete settings object from whatever was stored (nothing: the defaults). Decoding also takes
// the code editors out of an excluded-application list that still equals a former default.
json::Value layout_fix_settings_read(const json::Value* stored, SettingsRead mode);

// The canonical form of a never-word: trimmed and lower-cased; none when empty or over 64 characters.
std::optional<std::string> trim_never_word(std::string_view word);

// The user's replacement rules, cleaned: [{"from", "to"}, ...].
json::Value transformations_from_json(const json::Value* value);

json::Value settings_default(const json::Value& request);
json::Value settings_decode(const json::Value& request);
json::Value settings_clamp(const json::Value& request);
json::Value settings_encode(const json::Value& request);
json::Value never_word_trim(const json::Value& request);

}  // namespace pelko::layout_fix
