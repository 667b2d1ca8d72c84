#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelko::elapsed_time {

// The shapes of an elapsed-time text, in published order.
inline constexpr std::string_view shapes[] = {"compact", "padded", "timestamp"};

// Elapsed seconds as a clock text: "padded" MM:SS, "compact" M:SS, from one hour on both H:MM:SS;
// "timestamp" always HH:MM:SS. Hours never wrap; a negative count reads as zero. None for another
// shape.
std::optional<std::string> format_elapsed_seconds(std::int64_t seconds, std::string_view shape);

}  // namespace pelko::elapsed_time
