#pragma once

#include <cstdint>

#include "json/value.h"

namespace pelko::hover_settings {

// The range of the settle time, in milliseconds.
inline constexpr std::int64_t minimum_settle = 0;
inline constexpr std::int64_t maximum_settle = 2000;

json::Value default_hover_settings();

// A stored object read leniently: a missing or null field takes its default ("isEnabled" false).
json::Value decode_hover_settings(const json::Value& stored);

// A complete record, strictly typed, with its numbers in range.
json::Value clamp_hover_settings(const json::Value& record);

// The canonical stored form of a settings object: the object itself, written with sorted keys.
// Layout-fix and translation-style settings are stored the same way.
json::Value canonical_settings(const json::Value& object);

}  // namespace pelko::hover_settings
