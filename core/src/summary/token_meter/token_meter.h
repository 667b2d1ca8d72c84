#pragma once

#include <cstdint>
#include <string_view>

namespace pelko::summary {

inline constexpr double default_ascii_characters_per_token = 2.0;
inline constexpr double default_other_characters_per_token = 1.0;
// Divisors below this are raised to it.
inline constexpr double min_characters_per_token = 0.1;

// ceil(ASCII code points / ascii_per_token + other code points / other_per_token), saturating.
std::uint64_t character_tokens(std::string_view text, double ascii_per_token, double other_per_token);

// The non-empty runs between White_Space characters.
std::uint64_t word_tokens(std::string_view text);

}  // namespace pelko::summary
