#pragma once

#include <nlohmann/json.hpp>

namespace pelko::json {

// The value type of requests and answers. Objects are ordered maps, so their keys come out in
// ascending byte order; numbers keep the frame's three kinds (unsigned, signed, float).
using Value = nlohmann::json;

}  // namespace pelko::json
