#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pelko::text {

// The numbers of a dotted version text ("1.4.12"): every piece between dots is one or more ASCII
// digits (leading zeros allowed) worth at most 2^63-1. None for any other text, the empty text
// and texts with an empty piece included.
std::optional<std::vector<std::int64_t>> parse_version_numbers(std::string_view text);

}  // namespace pelko::text
