/*
 * Holds the rules of the preset editor: converting heard forms to and from one line of text,
 * choosing a free identifier, ordering the presets and deciding what may be changed. The functions
 * are independent and keep no state. The general preset gets special treatment in both the
 * ordering and the permissions.
 */
#include "terms/term_preset_editing/editing.h"

#include <algorithm>

#include "terms/term_preset_editing/identifiers.h"
#include "terms/term_presets/active_terms.h"
#include "text/pieces.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::term_preset_editing {

std::vector<std::string> split_heard_text(std::string_view text) {
  std::vector<std::string> heard;
  for (const auto piece : text::split_at(text, ',')) {
    const std::string_view form = text::trim(piece, text::is_white_space);
    // "a, ,b" gives "a" and "b": the middle piece is empty after trimming.
    if (!form.empty()) heard.emplace_back(form);
  }
  return heard;
}

std::string join_heard_text(const std::vector<std::string>& heard) { return text::joined(heard, ", "); }

std::string new_identifier(const std::optional<std::string>& base, const std::vector<std::string>& existing,
                           std::string_view random_seed) {
  auto taken = [&existing](const std::string& id) {
    return std::find(existing.begin(), existing.end(), id) != existing.end();
  };
  if (base && is_safe_identifier(*base)) {
    std::string candidate = *base + "-copy";
    // The length limit ends this loop as well as a free name does. A base of 64 characters gives a
    // candidate of 69, which is unsafe at once, so the "custom-" name below is used.
    for (unsigned long long counter = 2; is_safe_identifier(candidate); ++counter) {
      if (!taken(candidate)) return candidate;
      candidate = *base + "-copy-" + std::to_string(counter);
    }
  }
  std::string suffix = seed_suffix(random_seed);
  // A seed without ASCII letters or digits gives "custom-custom", then "custom-custom-2" if that
  // is taken.
  return first_free("custom-" + (suffix.empty() ? std::string("custom") : suffix), taken);
}

ChoiceOrder ordered_choices(std::vector<PresetChoice> built_in, std::vector<PresetChoice> user) {
  auto is_general = [](const PresetChoice& choice) { return choice.id == term_presets::general_preset_id; };
  // Must be worked out before sorted_ids runs, because that removes the general preset from both
  // lists.
  const bool has_general = std::any_of(built_in.begin(), built_in.end(), is_general) ||
                           std::any_of(user.begin(), user.end(), is_general);
  // Takes out the general preset, sorts the rest and moves the identifiers into `ids`. Presets
  // with equal names keep their given order.
  auto sorted_ids = [&](std::vector<PresetChoice>& choices, std::vector<std::string>& ids) {
    std::erase_if(choices, is_general);
    // Byte order of UTF-8 is code point order.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const PresetChoice& a, const PresetChoice& b) { return a.name < b.name; });
    for (auto& choice : choices) ids.push_back(std::move(choice.id));
  };
  ChoiceOrder order;
  // Added once, even when the general preset came from the user's list or occurred several times.
  if (has_general) order.built_in.emplace_back(term_presets::general_preset_id);
  sorted_ids(built_in, order.built_in);
  sorted_ids(user, order.user);
  return order;
}

bool editing_allowed(std::string_view id, bool is_built_in, Action action) {
  if (is_built_in) return false;
  return action == Action::edit || id != term_presets::general_preset_id;
}

}  // namespace pelko::term_preset_editing
