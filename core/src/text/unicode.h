#pragma once

#include <string>
#include <string_view>

namespace pelko::text {

// The Unicode White_Space property (line feeds and no-break spaces included).
bool is_white_space(char32_t c);

// The Unicode Lowercase property.
bool is_lowercase(char32_t c);

// The Unicode Uppercase property.
bool is_uppercase(char32_t c);

// The Unicode Alphabetic property.
bool is_alphabetic(char32_t c);

// A Unicode alphabetic character or one of the general categories Nd, Nl and No.
bool is_alphanumeric(char32_t c);

// Full lower-casing of a whole text in the root locale, the final-sigma rule included.
std::string lower_case(std::string_view text);

// Full upper-casing of a whole text in the root locale (one character may become several).
std::string upper_case(std::string_view text);

// One character's full lower-case mapping taken on its own, as one code point that stands for
// it: the mapping itself, except for U+0130, the one character that lowers to two (i and a
// combining dot above) and that nothing else lowers to, which stands for itself.
char32_t lower_case_key(char32_t c);

// Appends one character's full lower-case mapping taken on its own.
void append_lower_case(std::string& out, char32_t c);

}  // namespace pelko::text
