#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// Helpers that the sentence pass and the typo pass share with the word rules.

// Sort order of candidate layouts: the active id first, then the preferred one, others after; meant
// for a stable sort, so each group keeps its earlier order.
bool sentence_option_sort_less(const std::vector<DecodedLayout>& layouts, std::string_view active,
                               const std::optional<std::string>& preferred, std::size_t i, std::size_t j);

// Appends the candidate unless it is the word itself or already listed.
void push_distinct_char_vec(std::u32string_view word, std::vector<std::u32string>& candidates,
                            std::u32string candidate);

// The character whose encoding ends just before `end`; none at 0. An `end` past the text counts as
// its end.
std::optional<char32_t> last_char_before(std::string_view text, std::size_t end);

using CharPositions = std::unordered_map<char32_t, std::uint16_t>;

// The two characters' keys lie side by side (same row, or the staggered row above or below).
bool chars_on_neighbour_keys(const CharPositions& positions, char32_t a, char32_t b);

}  // namespace pelko::layout_fix
