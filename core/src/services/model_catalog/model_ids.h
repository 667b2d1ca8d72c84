#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::model_catalog {

// The text before an id's first "@"; the whole id without one.
std::string_view direction_key(std::string_view id);
// The number after an id's last "@" (one leading "+" allowed); none for anything else.
std::optional<std::uint64_t> version(std::string_view id);
// The installed ids that a newer version of the same model makes obsolete, in their order.
std::vector<std::string> obsolete_versions(const std::vector<std::string>& installed);
// The shipped and network catalogues merged; null when both are empty.
json::Value catalog_merge(const std::vector<json::Value>& bundled, const std::vector<json::Value>& network,
                          const std::vector<std::string>& installed);

}  // namespace pelko::model_catalog
