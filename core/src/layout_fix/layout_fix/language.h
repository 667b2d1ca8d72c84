#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelko::layout_fix {

// The engine's language numbers. Layout rules and lexicons serve the first three; the word tables
// and the typo pass serve all seven.
enum Language : std::uint8_t { en = 0, ru = 1, uk = 2, de = 3, es = 4, fr = 5, it = 6 };

inline constexpr std::string_view language_codes[] = {"en", "ru", "uk", "de", "es", "fr", "it"};
inline constexpr int language_count = 7;

// The part before the first '-' must be one of the seven lower-case codes exactly.
std::optional<std::uint8_t> language_from_code(std::string_view code);

inline std::string_view language_code(std::uint8_t language) { return language_codes[language]; }

// English, Russian or Ukrainian: the languages between which layouts are repaired.
constexpr bool is_layout_language(std::uint8_t language) { return language <= uk; }

}  // namespace pelko::layout_fix
