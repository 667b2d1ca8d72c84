#pragma once

#include <string>
#include <string_view>

namespace pelko::text {

// Well-formed UTF-8 as Unicode scalar values, and back.
std::u32string to_code_points(std::string_view text);
std::string to_utf8(std::u32string_view code_points);

}  // namespace pelko::text
