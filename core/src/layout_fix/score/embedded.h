#pragma once

#include <cstdint>
#include <string_view>

namespace pelko::layout_fix {

// The language data compiled into the library, by language number (en, ru, uk, de, es, fr, it).
std::string_view embedded_frequencies(std::uint8_t language);
std::string_view embedded_short_words(std::uint8_t language);
std::string_view embedded_scores(std::uint8_t language);
// en, ru and uk only.
std::string_view embedded_abbreviations(std::uint8_t language);
std::string_view embedded_technical_words();

}  // namespace pelko::layout_fix
