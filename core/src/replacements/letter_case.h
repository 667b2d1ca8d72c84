#pragma once

namespace pelko::replacements {

// The Unicode Uppercase property.
bool is_uppercase(char32_t c);

}  // namespace pelko::replacements
