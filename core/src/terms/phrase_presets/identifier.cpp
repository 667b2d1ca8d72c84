/*
 * Makes an identifier for a preset by trying ever less readable choices: the slug of the name, the
 * slug with a counter, and last a text drawn from the random seed. Each choice is checked against
 * the existing identifiers in lower case.
 */
#include "terms/phrase_presets/identifier.h"

#include <unordered_set>

#include "terms/term_preset_editing/identifiers.h"
#include "terms/term_presets/active_terms.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace pelko::phrase_presets {

std::string identifier_slug(std::string_view name) {
  constexpr std::size_t limit = term_presets::maximum_identifier_length;
  std::string slug;
  std::size_t characters = 0;
  bool separator_seen = false;
  for (std::size_t offset = 0; offset < name.size();) {
    const char32_t c = text::next_code_point(name, offset);
    if (!term_preset_editing::is_identifier_character(c)) {
      separator_seen = true;
      continue;
    }
    // A separator is only remembered until another identifier character follows, so the slug never
    // starts or ends with a hyphen made here: "My list!" becomes "My-list".
    const std::size_t hyphen = separator_seen && characters > 0 ? 1 : 0;
    // Counts the hyphen together with the character after it. With 63 characters written and a
    // separator pending, 63 + 1 + 1 exceeds 64 and the slug stops at 63.
    if (characters + hyphen + 1 > limit) break;
    if (hyphen) slug += '-';
    text::append_utf8(slug, c);
    characters += hyphen + 1;
    separator_seen = false;
  }
  return slug;
}

std::string phrase_preset_identifier(std::string_view name, const std::vector<std::string>& existing,
                                     std::string_view random_seed) {
  std::unordered_set<std::string> folded;
  for (const auto& id : existing) folded.insert(text::lower_case(id));
  auto taken = [&folded](const std::string& candidate) { return folded.contains(text::lower_case(candidate)); };

  const std::string slug = identifier_slug(name);
  if (term_preset_editing::is_safe_identifier(slug)) {
    if (!taken(slug)) return slug;
    // Counting starts at 2, so a taken "work" leads to "work-2". A candidate that is no longer a
    // safe identifier ends the search and leaves the choice to the seed.
    for (unsigned long long counter = 2;; ++counter) {
      const std::string candidate = slug + "-" + std::to_string(counter);
      if (!term_preset_editing::is_safe_identifier(candidate)) break;
      if (!taken(candidate)) return candidate;
    }
  }
  const std::string suffix = term_preset_editing::seed_suffix(random_seed);
  return term_preset_editing::first_free(suffix.empty() ? std::string("list") : suffix, taken);
}

}  // namespace pelko::phrase_presets
