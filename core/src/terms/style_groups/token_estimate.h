#pragma once

#include <cstdint>
#include <string_view>

namespace pelko::style_groups {

// The token estimate of a text by the summary token meter's character meter, asked through the
// library's own calling frame; 0 when the meter gives no usable answer.
std::uint64_t count_tokens_via_export(std::string_view text);

}  // namespace pelko::style_groups
