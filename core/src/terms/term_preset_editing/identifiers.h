#pragma once

#include <string>
#include <string_view>

namespace pelko::term_preset_editing {

// A letter or digit (ASCII, or above U+007F alphabetic or numeric); the characters that names of
// preset files are made of besides "-".
bool is_identifier_character(char32_t c);

// 1 to 64 characters, each an identifier character, "-" or "_": a name that is safe as a file name.
bool is_safe_identifier(std::string_view text);

// The first 8 ASCII letters and digits of the caller's random seed, lower-cased; empty when the
// seed has none.
std::string seed_suffix(std::string_view seed);

// The first of `base`, `base` "-2", `base` "-3", ... for which `taken` does not hold.
template <class Taken>
std::string first_free(const std::string& base, Taken taken) {
  if (!taken(base)) return base;
  for (unsigned long long counter = 2;; ++counter) {
    std::string candidate = base + "-" + std::to_string(counter);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace pelko::term_preset_editing
