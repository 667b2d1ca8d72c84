#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pelko::sliding_window {

// The largest silence position in 1..limit; a silence at sample 0 is never a cut point.
std::optional<std::uint64_t> last_silence_up_to(std::span<const std::uint64_t> silences, std::uint64_t limit);

}  // namespace pelko::sliding_window
