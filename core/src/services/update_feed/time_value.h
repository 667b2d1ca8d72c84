#pragma once

#include <optional>

#include "json/value.h"

namespace pelko::update_feed {

// Seconds since 1970-01-01T00:00:00 UTC of a JSON number, or of an RFC 3339 text of the exact
// shape 2026-01-01T00:00:00[.fff](Z|+hh:mm|-hh:mm); none for anything else.
std::optional<double> read_time_value(const json::Value& value);

}  // namespace pelko::update_feed
