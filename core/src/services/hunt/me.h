#pragma once

#include <string_view>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::hunt {

// A label: {"args", "key"}.
json::Value hunt_menu_item_json(std::string_view key, json::Value args);

// The hunter's view of the service's profile object, every default settled.
json::Value hunt_me(const json::Keys& profile);

}  // namespace pelko::hunt
