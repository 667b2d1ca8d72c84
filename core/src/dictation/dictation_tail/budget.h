#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pelko::dictation_tail {

inline constexpr double base_seconds = 8;
inline constexpr double per_token_milliseconds = 60;
inline constexpr double floor_seconds = 15;
inline constexpr double ceiling_seconds = 45;

// How long the program waits for slower work on a finished text before it delivers the text
// unchanged: a base plus a share per token, kept within the floor and the ceiling.
double tail_budget_seconds(std::string_view text);

// The sum of the budgets of the groups, each kept within the floor and the ceiling by itself.
double tail_budget_seconds(std::span<const std::string> groups);

}  // namespace pelko::dictation_tail
