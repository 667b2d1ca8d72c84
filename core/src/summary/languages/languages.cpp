/*
 * Normalises language codes, looks up section titles and picks the source for an English pivot.
 * Both title functions read one table, but treat a language outside the three known codes
 * differently: the single lookup returns the key, while the full object falls back to English.
 */
#include "summary/languages/languages.h"

#include <array>
#include <string>

#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::summary {
namespace {

struct SectionTitles {
  std::string_view key;
  std::string_view english;
  std::string_view ukrainian;
  std::string_view russian;
};

constexpr std::array<SectionTitles, 6> titles = {{
    {"topic", "Topics", "Теми", "Темы"},
    {"decision", "Decisions", "Рішення", "Решения"},
    {"action", "Action Items", "Завдання", "Задачи"},
    {"risk", "Risks", "Ризики", "Риски"},
    {"openQuestion", "Open Questions", "Відкриті питання", "Открытые вопросы"},
    {"combined", "Highlights", "Головне", "Главное"},
}};

std::string_view title_in(const SectionTitles& row, std::string_view language) {
  if (language == "uk") return row.ukrainian;
  if (language == "ru") return row.russian;
  return row.english;
}

// Compares the part before the first "-" or "_" without regard to case: "EN_gb" and "en" pass,
// "eng" fails on its length. The size test comes first and keeps the two index reads in range.
bool counts_as_english(std::string_view tag) {
  const auto primary = tag.substr(0, tag.find_first_of("-_"));
  return primary.size() == 2 && (primary[0] == 'e' || primary[0] == 'E') && (primary[1] == 'n' || primary[1] == 'N');
}

}  // namespace

// An accepted code is returned as the caller's own view, so it lives no longer than the caller's
// text.
std::string_view summary_language(std::string_view language) {
  return language == "uk" || language == "ru" ? language : "en";
}

std::string_view section_title_for_kind(std::string_view language, std::string_view key) {
  if (language != "en" && language != "uk" && language != "ru") return key;
  for (const auto& row : titles) {
    if (row.key == key) return title_in(row, language);
  }
  return key;
}

json::Value section_titles(std::string_view language) {
  json::Value answer = json::Value::object();
  for (const auto& row : titles) answer[std::string(row.key)] = title_in(row, summary_language(language));
  return answer;
}

std::string_view english_pivot_source(const std::optional<std::string>& original_language,
                                      const std::optional<std::string>& translated_language,
                                      const std::optional<std::string>& translated_text) {
  if (original_language && counts_as_english(*original_language)) return "original";
  // A translation of nothing but white space does not count, so "en" with a blank text goes on to
  // "needsTranslation".
  if (translated_language && counts_as_english(*translated_language) && translated_text &&
      !text::trim(*translated_text, text::is_white_space).empty()) {
    return "existingTranslation";
  }
  return "needsTranslation";
}

}  // namespace pelko::summary
