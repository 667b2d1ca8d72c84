/*
 * Answers which layout is the counterpart of the active one. `partner_layout` reads the request,
 * finds the active layout by its id and passes its language to `choose_partner_layout`. From
 * English the choice goes to a Cyrillic layout through the enabled pairs; from Russian or
 * Ukrainian it goes to an English one. The answer holds the partner's id, or null when there is
 * none.
 */
#include "layout_fix/layout_fix/partner.h"

#include <algorithm>

#include "json/keys.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {
namespace {

const DecodedLayout* first_of_language(const std::vector<DecodedLayout>& layouts, std::uint8_t language) {
  const auto found = std::find_if(layouts.begin(), layouts.end(),
                                  [&](const DecodedLayout& l) { return l.language == language; });
  return found == layouts.end() ? nullptr : &*found;
}

const DecodedLayout* english_partner(const std::vector<DecodedLayout>& layouts, const std::vector<std::string>& pairs,
                                     const std::optional<std::string>& preferred_cyrillic) {
  std::vector<std::uint8_t> partners;
  for (const std::string& pair : pairs) {
    // Pairs are compared as text with English first, so "ru-uk" gives English no partner.
    if (!pair.starts_with("en-")) continue;
    if (const auto language = language_from_code(std::string_view(pair).substr(3))) partners.push_back(*language);
  }
  // The preferred layout wins only if its language is paired with English: with just "en-ru"
  // enabled, a preferred Ukrainian layout is passed over for the first Russian one.
  if (const DecodedLayout* preferred = layout_with_id(layouts, preferred_cyrillic);
      preferred != nullptr && std::find(partners.begin(), partners.end(), preferred->language) != partners.end()) {
    return preferred;
  }
  // The order of the pairs decides before the order of the layouts: with "en-uk" ahead of "en-ru",
  // a Ukrainian layout wins even when it is listed after a Russian one.
  for (const auto language : partners) {
    if (const DecodedLayout* layout = first_of_language(layouts, language)) return layout;
  }
  return nullptr;
}

}  // namespace

const DecodedLayout* choose_partner_layout(std::uint8_t active_language, const std::vector<DecodedLayout>& layouts,
                                           const std::vector<std::string>& pairs,
                                           const std::optional<std::string>& preferred_cyrillic,
                                           const std::optional<std::string>& ascii_capable_layout_id) {
  if (active_language == en) return english_partner(layouts, pairs, preferred_cyrillic);
  if (active_language != ru && active_language != uk) return nullptr;
  const std::string_view needed = active_language == ru ? "en-ru" : "en-uk";
  if (std::find(pairs.begin(), pairs.end(), needed) == pairs.end()) return nullptr;
  // The id counts only when it names an English layout; otherwise the first English layout in the
  // list is taken.
  if (const DecodedLayout* ascii = layout_with_id(layouts, ascii_capable_layout_id); ascii && ascii->language == en) {
    return ascii;
  }
  return first_of_language(layouts, en);
}

json::Value partner_layout(const json::Value& request) {
  // In array form the last two members may be left off, hence the least length of 3.
  const json::Value record =
      record_object(request, {"active", "layouts", "pairs", "preferredCyrillic", "asciiCapableLayoutId"}, 3);
  const json::Keys keys(record);
  const auto active = keys.required<json::Text>("active");
  const json::Value* layouts_value = keys.find("layouts");
  if (layouts_value == nullptr || !layouts_value->is_array()) throw json::Refused{};
  const auto pairs = keys.required<json::TextList>("pairs");
  const auto preferred = keys.optional<json::Text>("preferredCyrillic");
  const auto ascii = keys.optional<json::Text>("asciiCapableLayoutId");

  const auto layouts = layouts_from_json(*layouts_value, {}, LayoutLanguages::layout_rules);
  // Both pointers lead into the local `layouts`, so only the id leaves this function. An unknown
  // active id answers null instead of refusing.
  const DecodedLayout* active_layout = layout_with_id(layouts, active);
  const DecodedLayout* partner =
      active_layout ? choose_partner_layout(active_layout->language, layouts, pairs, preferred, ascii) : nullptr;
  return {{"partner", partner ? json::Value(partner->id) : json::Value(nullptr)}};
}

}  // namespace pelko::layout_fix
