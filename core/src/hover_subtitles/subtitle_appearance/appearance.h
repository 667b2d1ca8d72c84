#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace pelko::subtitle_appearance {

// A number under `key` as a double; none when the key is missing or holds no number.
std::optional<double> number_field(const json::Value& object, std::string_view key);

json::Value default_appearance();

// A stored record read leniently and completed to all fifteen keys.
json::Value decode_appearance(const json::Value& stored);

// The record with its values brought into their ranges; every other key kept.
json::Value clamp_appearance(const json::Value& record);

// The stored form: the known keys only, none of the optional ones as null.
json::Value encode_appearance(const json::Value& record);

// The bounds and choices the settings controls offer.
json::Value subtitle_limits();

}  // namespace pelko::subtitle_appearance
