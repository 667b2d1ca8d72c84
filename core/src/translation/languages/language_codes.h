#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "json/value.h"

namespace pelko::languages {

// The closed vocabulary of languages, in canonical order. Lists called canonical filter this one.
inline constexpr std::array<std::string_view, 21> canonical_order = {
    "en", "ru", "uk", "de", "es", "fr", "it", "nl", "pl", "pt", "bg",
    "hr", "sl", "sr-Cyrl", "sr-Latn", "ro", "hi", "ja", "ko", "zh-Hans", "zh-Hant",
};

inline constexpr std::array<std::string_view, 12> supported_source_languages = {
    "en", "ru", "de", "es", "fr", "it", "pt", "hi", "ja", "ko", "zh-Hans", "zh-Hant",
};

// The languages only the Parakeet recogniser hears.
inline constexpr std::array<std::string_view, 7> parakeet_languages = {
    "uk", "nl", "pl", "bg", "hr", "sl", "ro",
};

inline constexpr std::array<std::string_view, 5> proven_windows_languages = {
    "en", "ru", "de", "es", "fr",
};

// Exactly one of the codes, byte for byte: no trimming, no case folding, no region cutting.
bool is_supported_language(std::string_view text);

// The short badge shown beside a line: "EN", "RU", "UA", or an em dash for anything else.
std::string_view short_code(std::string_view language);

// A JSON array of the texts, in order, unchanged.
json::Value texts_to_json_array(std::span<const std::string_view> texts);

// Moves `position` past the first element equal to `text` at or after it and answers true;
// without one, leaves `position` at the end and answers false.
template <class Texts>
bool advance_to_text(const Texts& texts, std::size_t& position, std::string_view text) {
  while (position < std::size(texts)) {
    if (std::string_view(texts[position++]) == text) return true;
  }
  return false;
}

}  // namespace pelko::languages
