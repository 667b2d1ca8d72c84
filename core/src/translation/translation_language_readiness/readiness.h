#pragma once

#include <span>
#include <string_view>

#include "json/value.h"

namespace pelko::translation_language_readiness {

// The kinds a translation direction can have.
inline constexpr std::string_view direction_kinds[] = {"direct", "pivot",       "system",   "needs",   "downloading",
                                                       "failed", "unavailable", "notChecked", "unknown", "systemMissing"};

inline constexpr std::string_view unsupported_reason = "settings.translation.readiness.unsupported";
inline constexpr std::string_view system_unavailable_reason = "settings.translation.readiness.systemUnavailable";

// The one readiness of a list of direction entries; refuses an entry without a known kind, a
// malformed model of a "needs" entry, and a total beyond the signed 64-bit range.
json::Value readiness_of_directions(std::span<const json::Value> entries);

}  // namespace pelko::translation_language_readiness
