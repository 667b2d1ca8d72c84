/*
 * Settles a typed word early or prepares it for the layout comparison. word_rules parses the
 * request, picks and sorts the candidate layouts, turns the keys into characters and tries its
 * grounds for stopping in a fixed order; a stop returns through new_word_rule_state, with or
 * without a reason. A word that gets through goes to compare_layouts as a WordInput with its edge
 * cuts and score. Unreadable pairs, keys or boundaries throw json::Refused before the first such
 * stop. Some of the small functions here also serve the comparison and the symbols rule.
 */
#include "layout_fix/word/word_rules.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "json/keys.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "layout_fix/layout_fix/key_classes.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/layout_fix/pairs.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/word/word_options.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// At most two keys go from either end, so a word has no more than 3 * 3 = 9 cuts.
constexpr std::size_t max_edge_cut = 2;

// Cyrillic layouts the user prefers first, then those that stay in the script's other language
// last, then by the order of the configured pairs.
void sort_candidates(std::vector<const DecodedLayout*>& candidates, const DecodedLayout& active,
                     const std::optional<std::string>& preferred_cyrillic, const std::vector<std::uint8_t>& partners) {
  // False sorts first. With Russian active and the partners English, Ukrainian, an English layout
  // gets (true, false, 0) and a Ukrainian one (true, true, 1), so English leads. If the Ukrainian
  // layout is the preferred one, it gets (false, true, 1) and comes first.
  const auto key = [&](const DecodedLayout* layout) {
    const bool not_preferred = !preferred_cyrillic || *preferred_cyrillic != layout->id;
    const bool across_cyrillic = active.language != en && layout->language != en && active.language != layout->language;
    const auto found = std::find(partners.begin(), partners.end(), layout->language);
    return std::tuple(not_preferred, across_cyrillic, static_cast<std::size_t>(found - partners.begin()));
  };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const DecodedLayout* a, const DecodedLayout* b) { return key(a) < key(b); });
}

bool cuttable(const std::vector<const DecodedLayout*>& pair_layouts, const KeyCode& key) {
  // A key for which no class is found counts as part of the word, so cutting stops there.
  const auto kind = key_class_across_layouts(pair_layouts, key);
  return kind && *kind != KeyClass::word;
}

// Every (lead, trail) within the limits that leaves a key, the shortest cuts first.
std::vector<EdgeCut> edge_cuts(const std::vector<const DecodedLayout*>& pair_layouts, const std::vector<KeyCode>& keys) {
  std::size_t lead_limit = 0, trail_limit = 0;
  while (lead_limit < max_edge_cut && lead_limit < keys.size() && cuttable(pair_layouts, keys[lead_limit])) ++lead_limit;
  // The two limits are counted independently and may overlap in a short word; the size test below
  // makes sure that a key is left. Two cuttable keys give the limits 2 and 2, but only the cuts
  // (0,0), (0,1) and (1,0).
  while (trail_limit < max_edge_cut && trail_limit < keys.size() &&
         cuttable(pair_layouts, keys[keys.size() - 1 - trail_limit])) {
    ++trail_limit;
  }
  std::vector<EdgeCut> cuts;
  for (std::size_t lead = 0; lead <= lead_limit; ++lead) {
    for (std::size_t trail = 0; trail <= trail_limit; ++trail) {
      if (lead + trail < keys.size()) cuts.push_back({lead, trail});
    }
  }
  // compare_layouts relies on the uncut word being at index 0. The stable sort keeps the smaller
  // lead first among equal totals: (0,2), (1,1), (2,0).
  std::stable_sort(cuts.begin(), cuts.end(),
                   [](const EdgeCut& a, const EdgeCut& b) { return a.lead + a.trail < b.lead + b.trail; });
  return cuts;
}

// An empty optional equals none of these characters, so a boundary that types nothing is not an
// address sign.
bool is_address_char(std::optional<char32_t> c) { return c == U'/' || c == U':' || c == U'@' || c == U'\\'; }

bool has_lower_letter(std::u32string_view chars) {
  // ASCII letters are answered directly; is_lowercase is asked only from 0xAA upwards.
  return std::any_of(chars.begin(), chars.end(),
                     [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= 0xAA && text::is_lowercase(c)); });
}

std::string lowered(std::u32string_view chars) { return text::lower_case(text::to_utf8(chars)); }

}  // namespace

WordRuleState new_word_rule_state(std::optional<std::string> reason) {
  WordRuleState state;
  state.skip_reason = std::move(reason);
  return state;
}

std::optional<std::vector<KeyCode>> parse_key_codes(std::span<const std::string> texts) {
  std::vector<KeyCode> keys;
  keys.reserve(texts.size());
  for (const auto& text : texts) {
    const auto key = parse_key_code(text);
    // One unreadable key fails the whole list. Leaving it out would shift the later keys against
    // the characters they type.
    if (!key) return std::nullopt;
    keys.push_back(*key);
  }
  return keys;
}

std::optional<BoundaryKey> read_boundary(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const auto key = parse_boundary_key(*text);
  // A missing boundary is allowed, but a text that does not parse refuses the whole request,
  // whereas symbols_rule just gives no reading for it.
  if (!key) throw json::Refused{};
  return key;
}

std::optional<std::string> word_rule_command(std::optional<std::string> reason, bool terminal,
                                             std::u32string_view typed) {
  // A reason found earlier is handed back unchanged, so the command test cannot replace it.
  if (reason) return reason;
  if (!terminal || typed.empty()) return std::nullopt;
  if (typed.front() == U'-' || !std::all_of(typed.begin(), typed.end(), is_letter)) return "command";
  return std::nullopt;
}

bool keys_give_no_letter(const DecodedLayout& layout, std::span<const KeyCode> keys) {
  return std::none_of(keys.begin(), keys.end(), [&](const KeyCode& key) {
    // A key that types nothing in the layout passes as well.
    const auto c = layout_map_char(layout, key);
    return c && is_letter(*c);
  });
}

std::optional<float> keys_in_latin_layouts(const std::vector<const DecodedLayout*>& layouts,
                                           std::span<const KeyCode> keys) {
  const auto english = std::find_if(layouts.begin(), layouts.end(), [](const DecodedLayout* l) { return l->language == en; });
  if (english == layouts.end()) return std::nullopt;
  const auto reading = layout_chars_of_keys(**english, keys);
  if (!reading || !word_trigram_walk_ok(en, *reading)) return std::nullopt;
  const TrigramScore score = word_trigram_score(en, *reading);
  if (score.no_score) return std::nullopt;
  return score.mean;
}

bool short_word_in_frequency_list(std::uint8_t language, std::u32string_view chars) {
  if (chars.size() > 4) return true;
  const auto found = frequency_lookup(language, text::to_utf8(lower_chars(chars)));
  return found && !found->capitalised;
}

WordRuleState word_rules(const WordRequest& request) {
  const auto pairs = language_pairs_from_layouts(request.pairs);
  if (!pairs) throw json::Refused{};
  WordInput input;
  auto keys = parse_key_codes(request.keys);
  if (!keys) throw json::Refused{};
  input.keys = std::move(*keys);
  input.boundary = read_boundary(request.boundary);
  const auto previous_boundary = read_boundary(request.previous_boundary);

  if (request.layouts.empty()) return new_word_rule_state("skipLayout");
  input.active = layout_with_id(request.layouts, request.active);
  if (input.active == nullptr) return new_word_rule_state("skipLayout");
  const DecodedLayout& active = *input.active;
  const auto pair_layouts = layouts_in_pairs(request.layouts, *pairs);
  const auto partners = partner_language_in_pairs(active.language, *pairs);
  for (const DecodedLayout* layout : pair_layouts) {
    // Only layouts of a partner language compete, and the active layout is left out even if its
    // own language is among the partners.
    if (layout->id != active.id && std::find(partners.begin(), partners.end(), layout->language) != partners.end()) {
      input.candidates.push_back(layout);
    }
  }
  sort_candidates(input.candidates, active, request.preferred_cyrillic, partners);
  const auto& skip = request.skip_layouts;
  if (std::find(skip.begin(), skip.end(), active.id) != skip.end()) return new_word_rule_state("skipLayout");
  // Having nothing to convert to is not reported as a skip: the state comes back without a reason.
  if (input.candidates.empty()) return new_word_rule_state(std::nullopt);

  const auto typed = layout_chars_of_keys(active, input.keys);
  if (!typed) return new_word_rule_state(std::nullopt);
  input.typed = *typed;
  if (input.boundary) {
    input.boundary_char = key_to_char(active, *input.boundary);
    if (!input.boundary_char) return new_word_rule_state(std::nullopt);
    // An at sign right after the word marks an address. The character before the word is tested
    // against the wider set of is_address_char.
    if (*input.boundary_char == U'@') return new_word_rule_state("url");
  }
  if (previous_boundary && is_address_char(key_to_char(active, *previous_boundary))) return new_word_rule_state("url");

  input.cuts = edge_cuts(pair_layouts, input.keys);
  // Lowered once here; the trimmed word and the cut spans are lowered before they are looked up,
  // so the match ignores case.
  for (const auto& word : request.never_words) input.never_words.insert(text::lower_case(word));
  std::tie(input.trim_start, input.trim_end) = word_core_span(input.typed);
  const std::u32string_view trimmed = std::u32string_view(input.typed).substr(input.trim_start, input.trim_end - input.trim_start);
  const std::vector<KeyCode> trimmed_keys(input.keys.begin() + input.trim_start, input.keys.begin() + input.trim_end);
  input.abbreviation = short_word_abbreviation(active, trimmed_keys, input.candidates, request.abbreviations);
  // Makes compare_layouts leave out the spell checks and the lower-case forms of the typed word.
  input.capitals = input.abbreviation && !has_lower_letter(trimmed);

  std::optional<std::string> reason;
  if (const auto kind = word_blocking_kind(trimmed, active.language, input.abbreviation)) reason = std::string(*kind);
  if (!reason && input.never_words.contains(lowered(trimmed))) reason = "never";
  // The command test gets the untrimmed typing, so signs at the edges count too. The order of
  // these steps decides which reason is reported: blocking kind, never-word, command, then short.
  reason = word_rule_command(std::move(reason), request.terminal, input.typed);
  if (!reason && trimmed.empty()) reason = "short";
  if (reason) return new_word_rule_state(reason);

  input.typed_score = word_trigram_score(active.language, trimmed);
  // A never-word also holds when a cut uncovers it: with one cuttable key typed in front, the span
  // of the cut (1,0) is the bare word and settles the matter before any candidate is read.
  for (const auto& cut : input.cuts) {
    const std::u32string_view span =
        std::u32string_view(input.typed).substr(cut.lead, input.keys.size() - cut.trail - cut.lead);
    if (input.never_words.contains(lowered(span))) return new_word_rule_state("never");
  }
  return compare_layouts(request, input);
}

}  // namespace pelko::layout_fix
