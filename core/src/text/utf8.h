#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelko::text {

// Well-formed UTF-8 in the Unicode sense: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Decodes the code point that starts at `offset` of well-formed UTF-8 and moves `offset` past it.
char32_t next_code_point(std::string_view text, std::size_t& offset);

// Decodes the code point that ends at `offset` of well-formed UTF-8 and moves `offset` to its start.
char32_t previous_code_point(std::string_view text, std::size_t& offset);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace pelko::text
