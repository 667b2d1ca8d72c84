/*
 * Decides between two Cyrillic layouts that form a configured pair. A word is first read on the
 * other layout from its keys, then the remaining words are read the same way and gathered from the
 * end backwards, and the two together give the context decision. That decision either adds an edit
 * for the word or, for the last word, names a layout to switch to. The verdict and the scan also
 * serve callers that weigh a move already made.
 */
#include "layout_fix/sentence/cyrillic.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

bool listed(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The first layout of another Cyrillic language paired with `language`, in either order of the pair.
const DecodedLayout* paired_cyrillic_layout(const SentenceRequest& request, const std::vector<DecodedLayout>& layouts,
                                            std::uint8_t language) {
  for (const DecodedLayout& layout : layouts) {
    if (layout.language == en || layout.language == language) continue;
    const std::string code(language_code(language)), other(language_code(layout.language));
    if (!listed(request.pairs, code + "-" + other) && !listed(request.pairs, other + "-" + code)) continue;
    // A skipped layout does not end the search; a later layout of a paired language may still be
    // chosen.
    if (listed(request.skip_layouts, layout.id)) continue;
    return &layout;
  }
  return nullptr;
}

// Stands for a word that has no reading on the target: it keeps its place among the records with
// its typed text and is marked blocked.
HistoryOption plain_context_record(std::string_view text) {
  HistoryOption record;
  record.typed = std::string(text);
  record.blocked = true;
  return record;
}

bool same_span(const SentenceWord& word, const WordSpan& span) { return word.start == span.first && word.end == span.second; }

}  // namespace

std::optional<CyrillicVerdict> cyrillic_word_verdict(const SentenceRequest& request, const SentenceWord& word,
                                                     const std::vector<DecodedLayout>& layouts,
                                                     const NeverWords& never_words) {
  const DecodedLayout& own = layouts[word.layout];
  if (own.language == en) return std::nullopt;
  if (never_words.contains(text::lower_case(word.lowered)) || listed(request.skip_layouts, own.id)) return std::nullopt;
  const DecodedLayout* target = paired_cyrillic_layout(request, layouts, own.language);
  if (target == nullptr) return std::nullopt;
  const auto alphabet = layout_alphabet(own);
  // The word is scored as if the space key had just closed it, so the own layout must be able to
  // type a space. This is also why the converted text is expected to end in one.
  const auto space = alphabet.find(U' ');
  if (space == alphabet.end()) return std::nullopt;
  const auto keys = parse_key_codes(word.keys);
  if (!keys) return std::nullopt;
  const std::u32string chars = text::to_code_points(std::string_view(request.text).substr(word.start, word.end - word.start));
  const auto [first, last] = word_core_span(chars);
  const BoundaryKey boundary{BoundaryKey::Kind::key, space->second};
  // Scores the core of the word. `last` is counted in characters, and the cap keeps the range
  // inside the keys: a core ending at 6 with 5 keys ends at 5.
  auto conversion = context_score_candidates(*keys, first, std::min(last, keys->size()), boundary, own, {target});
  if (!conversion) return std::nullopt;
  return CyrillicVerdict{target, std::move(*conversion)};
}

std::vector<HistoryOption> cyrillic_rule_scan(const SentenceRequest& request, const std::vector<WordSpan>& spans,
                                              const SentenceWord& word, const DecodedLayout& own,
                                              const DecodedLayout& target, const NeverWords& never_words) {
  const auto alphabet = layout_alphabet(own);
  std::vector<HistoryOption> records;
  // Records run from the last span to the first. The word itself is left out, so when it is the
  // first span no record carries the mark for the head.
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    if (same_span(word, *span)) continue;
    HistoryOption record = cyrillic_context_record(request.text, *span, own, alphabet, target, never_words);
    record.walk_ended = span->first == spans.front().first;
    records.push_back(std::move(record));
  }
  return records;
}

HistoryOption cyrillic_context_record(std::string_view text, const WordSpan& span, const DecodedLayout& own,
                                      const std::unordered_map<char32_t, KeyCode>& own_alphabet,
                                      const DecodedLayout& target, const NeverWords& never_words) {
  const std::string_view word = text.substr(span.first, span.second - span.first);
  std::vector<std::string> keys;
  for (const char32_t c : text::to_code_points(word)) {
    const auto key = own_alphabet.find(c);
    // One character that the own layout cannot type turns the whole span into a plain record,
    // since a partial key list would read as another word.
    if (key == own_alphabet.end()) return plain_context_record(word);
    keys.push_back(key_code_text(key->second));
  }
  auto record = word_history_check(keys, own, {&target}, never_words);
  // The look-up may give no record; the plain one then keeps the word present in the scan.
  return record ? std::move(*record) : plain_context_record(word);
}

std::optional<std::string> cyrillic_rule(const SentenceState& state, const std::vector<WordSpan>& region,
                                         std::vector<SentenceEdit>& edits) {
  // Kept apart from the edits: a converted word carries its own layout in its edit, and this value
  // is set just for a switch without a replacement.
  std::optional<std::string> switch_to;
  for (const SentenceWord& word : state.words) {
    // Words with a kind tag are not judged here, though their spans still take part in the scan
    // for other words.
    if (!word_kind_tags(word.letters).empty()) continue;
    const auto verdict = cyrillic_word_verdict(state.request, word, state.layouts, state.never_words);
    if (!verdict) continue;
    const DecodedLayout& own = state.layouts[word.layout];
    const auto records = cyrillic_rule_scan(state.request, region, word, own, *verdict->target, state.never_words);
    const ContextDecision decision = context_choose_layout(verdict->conversion, records, state.known);
    if (decision.kind == ContextDecision::Kind::none) continue;
    if (decision.kind == ContextDecision::Kind::replace_word) {
      const std::string& converted = verdict->conversion.replacement;
      // An edit from an earlier rule stands; a second one over the same span would overlap it and
      // make the final answer fail.
      const bool edited = std::any_of(edits.begin(), edits.end(), [&](const SentenceEdit& edit) {
        return edit.start == word.start && edit.end == word.end;
      });
      if (!edited && !converted.empty() && converted.back() == ' ') {
        // Drops the closing space, because the edit ends where the word ends and the text after it
        // stays in place.
        edits.push_back({converted.substr(0, converted.size() - 1), word.start, word.end, verdict->target->id});
      }
      continue;
    }
    // A switch is of use where typing goes on, so it is taken from the last word of the region,
    // and only if that word was typed on the layout now active.
    if (!region.empty() && same_span(word, region.back()) && own.id == state.request.active) {
      switch_to = verdict->target->id;
    }
  }
  return switch_to;
}

}  // namespace pelko::layout_fix
