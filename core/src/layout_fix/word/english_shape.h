#pragma once

#include <cstdint>
#include <string_view>

namespace pelko::layout_fix {

// The English reading of keys typed on a Cyrillic layout is a technical token (a version, a file or
// host name) whose Cyrillic letters make no Russian or Ukrainian word.
bool english_shape_keeps_typed(std::uint8_t language, std::u32string_view typed, std::u32string_view english);

}  // namespace pelko::layout_fix
