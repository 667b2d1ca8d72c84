#pragma once

#include <string_view>

#include "json/value.h"

namespace pelko::translation_routing {

// The language key of a route end: a supported code whole, any other tag up to its first hyphen.
std::string_view route_language(std::string_view tag);

// The readiness of a route through a bridge language from the readiness of its two hops.
json::Value pivot_merge(const json::Value& first, const json::Value& second, bool dedupe);

}  // namespace pelko::translation_routing
