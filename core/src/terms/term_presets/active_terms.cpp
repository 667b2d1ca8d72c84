/*
 * Collects the terms in force for a dictation from the general preset and the chosen one. Both are
 * looked up by identifier, and one that isn't found adds nothing. The language check applies to
 * the chosen preset alone; the general one is taken whatever its languages.
 */
#include "terms/term_presets/active_terms.h"

#include "json/keys.h"
#include "translation/languages/language_codes.h"

namespace pelko::term_presets {
namespace {

std::vector<TermEntry> preset_terms(const json::Value& preset) { return read_term_list(json::Keys(preset).find("terms")); }

// A preset without languages serves every language.
bool applies_to(const json::Value& preset, std::string_view language) {
  const auto languages = json::Keys(preset).lenient<json::LenientTextList>("languages", {});
  std::size_t position = 0;
  return languages.empty() || languages::advance_to_text(languages, position, language);
}

}  // namespace

std::vector<TermEntry> active_terms(std::span<const json::Value> presets, const std::optional<std::string>& preset_id,
                                    std::string_view language, bool includes_general) {
  std::vector<TermEntry> terms;
  if (includes_general) {
    if (const json::Value* general = json::find_by_id(presets, general_preset_id)) terms = preset_terms(*general);
  }
  // Choosing the general preset adds nothing here, so `includes_general` alone decides whether its
  // terms are used.
  if (preset_id && *preset_id != general_preset_id) {
    const json::Value* chosen = json::find_by_id(presets, *preset_id);
    if (chosen != nullptr && applies_to(*chosen, language)) {
      auto more = preset_terms(*chosen);
      terms.insert(terms.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
  }
  // The general terms stand first in the list handed to the merge.
  return merge_terms_by_text(terms);
}

}  // namespace pelko::term_presets
