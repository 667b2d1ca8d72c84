#pragma once

#include <string_view>

#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// A weighted edit distance from the typed word (lower case) to a candidate, in which the slips a
// keyboard makes likely — a neighbouring key, a doubled letter, swapped letters — cost less. Not
// symmetric.
float typo_edit_cost(std::u32string_view typed, std::u32string_view candidate, const DecodedLayout& layout);

}  // namespace pelko::layout_fix
