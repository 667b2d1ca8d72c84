#pragma once

#include "json/value.h"

namespace pelko::layout_fix {

// The smart keyboard's fixed timing and size limits.
json::Value timings();

// The name of another layout switcher among the running programs, or null.
json::Value other_switcher_match(const json::Value& request);

}  // namespace pelko::layout_fix
