#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::hover_refiner {

// The script of a code point by fixed ranges: "latin", "cyrillic", "devanagari", "kana",
// "hangul", "han" or "other".
std::string_view script_of_char(char32_t c);

// An ASCII letter or a code point with the Alphabetic property.
bool is_script_letter(char32_t c);

// Whether letter counts per script fit a language code: its own script present and nothing
// else. A text without letters fits every language. None for a code outside the 21.
std::optional<bool> script_counts_match_target(const json::Value& counts, std::string_view target,
                                                bool has_no_traditional_evidence, bool has_no_simplified_evidence);

struct ScriptProfile {
  std::map<std::string, std::uint64_t> counts;
  std::string han_text;
};

ScriptProfile script_profile(std::string_view text);

// A word that the refined translation must keep: two or more characters with a capital, or
// four or more ASCII letters and digits.
bool looks_protected(std::string_view value);

// The hover panel's notice for the reason a refinement fell back.
std::string_view refinement_message_key(std::string_view fallback);

}  // namespace pelko::hover_refiner
