#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace pelko::json {

// Arrays and objects may nest this many levels, the outermost value included.
inline constexpr int max_nesting = 127;

// Reads one JSON value (RFC 8259) surrounded by nothing but white space. None when the text is
// not UTF-8, does not parse, nests too deeply or holds a number beyond the range of a double.
std::optional<Value> parse(std::string_view text);

}  // namespace pelko::json
