#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace pelko::summary {

// "uk", "en" or "ru" exactly; "en" for every other text.
std::string_view summary_language(std::string_view language);

// A section title by fact kind or "combined"; the key itself when the language or key is unknown.
std::string_view section_title_for_kind(std::string_view language, std::string_view key);

json::Value section_titles(std::string_view language);

// "original", "existingTranslation" or "needsTranslation".
std::string_view english_pivot_source(const std::optional<std::string>& original_language,
                                      const std::optional<std::string>& translated_language,
                                      const std::optional<std::string>& translated_text);

}  // namespace pelko::summary
