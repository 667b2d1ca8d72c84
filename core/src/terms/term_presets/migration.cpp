/*
 * Builds one term list from a preset's JSON and a user's heard/write pairs. The pairs come from
 * the stored document or from the built-in defaults, and each usable one is appended behind the
 * preset's own terms before everything is merged by text. Since the preset comes first, its
 * entries keep their places, and a pair with the same text only adds forms to them.
 */
#include "terms/term_presets/migration.h"

#include <string_view>
#include <utility>
#include <vector>

#include "json/keys.h"
#include "json/reader.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::term_presets {
namespace {

using Replacement = std::pair<std::string, std::string>;  // heard, write

// What a Russian user without stored replacements always had.
const std::vector<Replacement>& default_replacements() {
  static const std::vector<Replacement> defaults = {
      {"на Украине", "в Украине"},
      {"на Украину", "в Украину"},
      {"с Украины", "из Украины"},
  };
  return defaults;
}

// None means the document as a whole is unusable: no parse, no object or no "entries" array. A
// single malformed entry is only skipped, so the result may be an empty list.
std::optional<std::vector<Replacement>> stored_replacements(const std::string& document) {
  const auto value = json::parse(document);
  if (!value || !value->is_object()) return std::nullopt;
  const auto entries = value->find("entries");
  if (entries == value->end() || !entries->is_array()) return std::nullopt;
  std::vector<Replacement> replacements;
  for (const auto& entry : *entries) {
    if (!entry.is_object()) continue;
    const auto heard = entry.find("heard");
    const auto write = entry.find("write");
    if (heard == entry.end() || !heard->is_string() || write == entry.end() || !write->is_string()) continue;
    replacements.emplace_back(heard->get<std::string>(), write->get<std::string>());
  }
  return replacements;
}

std::string_view trimmed(std::string_view text) { return text::trim(text, text::is_white_space); }

}  // namespace

std::optional<std::vector<TermEntry>> migrate_replacements(const json::Value& bundled, const std::string& language,
                                                           const std::optional<std::string>& replacements) {
  std::vector<Replacement> found;
  // A stored but blank document means no replacements, even for "ru"; the defaults apply only when
  // there is no document.
  if (replacements) {
    if (!trimmed(*replacements).empty()) {
      auto stored = stored_replacements(*replacements);
      if (!stored) return std::nullopt;
      found = std::move(*stored);
    }
  } else if (language == "ru") {
    found = default_replacements();
  }
  std::vector<TermEntry> terms = read_term_list(json::Keys(bundled).find("terms"));
  for (const auto& [heard, write] : found) {
    const std::string_view heard_form = trimmed(heard);
    const std::string_view text = trimmed(write);
    if (heard_form.empty() || text.empty()) continue;
    // The heard form fills both heard and unconditional, so "на Украине" with "в Украине" gives
    // the text "в Украине", that form in both lists and no ambiguous forms.
    terms.push_back({std::string(text), {std::string(heard_form)}, {}, {std::string(heard_form)}});
  }
  return merge_terms_by_text(terms);
}

}  // namespace pelko::term_presets
