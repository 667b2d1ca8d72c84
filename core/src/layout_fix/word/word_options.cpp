/*
 * Reads the typed keys in the candidate layouts, one edge cut after another, and gathers the
 * evidence for each reading in a WordRuleState. compare_layouts skips cuts whose typed span is of
 * a blocked kind and scores the rest; build_option turns a candidate's conversion into a
 * WordOption or drops it as too weak. put_check collects words for spell checking along the way.
 * After the loop the state receives the history match, the context and values taken over from
 * request and input. The code relies on typed characters and keys sharing one index.
 */
#include "layout_fix/word/word_options.h"

#include <algorithm>

#include "layout_fix/abbreviation/abbreviation.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/suggestion/suggestion.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

// Up to this many letters, apostrophes not counted, a reading can become short_known through the
// frequency and abbreviation lists; a longer one only as a technical word.
constexpr std::size_t short_word_letters = 4;
constexpr std::size_t long_conversion = 5;

bool implausible(const TrigramScore& score) { return score.impossible || score.no_score; }

void put_check(WordRuleState& state, std::uint8_t language, const std::string& word,
               std::vector<std::uint16_t> positions) {
  // The first entry for a language and word wins. A repeat from another cut is ignored together
  // with its positions, so check_list and checks hold the same keys.
  TaggedWord key{language, word};
  if (std::find(state.check_list.begin(), state.check_list.end(), key) != state.check_list.end()) return;
  state.check_list.push_back(key);
  state.checks.emplace(std::move(key), std::move(positions));
}

// A letter that only the converted word's language has.
bool has_special_letter(std::uint8_t language, std::u32string_view converted) {
  // Stays empty for a language other than these two, so nothing is found in it and the answer is
  // false.
  std::u32string_view letters;
  if (language == ru) letters = U"ыъэ";
  if (language == uk) letters = U"іїєґ";
  return std::any_of(converted.begin(), converted.end(), [&](char32_t c) {
    return letters.find(lower_chars(c).front()) != std::u32string_view::npos;
  });
}

// One edge cut as read in the active layout, worked out once and shared by all candidates. keys
// and typed are views into the WordInput, so a SpanReading must not outlive it.
struct SpanReading {
  EdgeCut cut;
  std::span<const KeyCode> keys;
  std::vector<std::uint16_t> positions;  // of the keys in the active layout
  std::u32string_view typed;
  std::optional<std::string> typed_form;
  TrigramScore score;
  std::optional<float> latin;
};

// The option of one candidate layout, or none when the reading is not worth considering.
std::optional<WordOption> build_option(const WordRequest& request, const WordInput& input, const SpanReading& span,
                                       const DecodedLayout& layout, std::size_t layout_index,
                                       std::u32string converted) {
  const DecodedLayout& active = *input.active;
  const TrigramScore converted_score = word_trigram_score(layout.language, converted);
  WordOption option;
  option.special_letter = has_special_letter(layout.language, converted);
  const std::size_t letters = letters_without_apostrophes(converted);
  // True when exactly one of the two languages is English.
  const bool across_scripts = layout.language != active.language && (layout.language == en || active.language == en);
  if (!converted.empty() && letters > short_word_letters) {
    option.short_known = is_technical_short_word(layout.language, converted);
  } else {
    option.short_known =
        is_frequent_word(layout.language, converted) ||
        (across_scripts && input.abbreviation &&
         (builtin_abbreviation_contains(layout.language, converted, request.abbreviations) ||
          english_all_caps_abbreviation(layout.language, converted)));
    if (!option.short_known) {
      option.short_known = is_technical_short_word(layout.language, converted);
      // A short reading has to earn its place: when the typing itself is plausible and the reading
      // has neither a special letter nor a known word, it is dropped. Apostrophes count in this
      // length but not in letters: "don't" has 4 letters and 5 characters, so it takes this branch
      // and is still kept.
      if (!implausible(input.typed_score) && !option.special_letter && !option.short_known &&
          converted.size() < long_conversion) {
        return std::nullopt;
      }
    }
  }
  const std::span<const KeyCode> keys(input.keys);
  // The keys cut off at both ends go in too, because the replacement stands for the whole typed
  // word and not just the span.
  option.replacement = typed_text_with_boundary(layout, active, keys.first(span.cut.lead), converted,
                                                keys.last(span.cut.trail), input.boundary);
  option.typed_span = span.typed;
  option.converted_form = lowercase_word_string(converted);
  option.layout_id = layout.id;
  option.typed_span_form = span.typed_form;
  // Keeps a missing score apart from a real score of 0.
  option.latin_reading_scored = span.latin.has_value();
  option.latin_reading_score = span.latin.value_or(0.0f);
  option.converted_length = converted.size();
  option.trail = span.cut.trail;
  option.lead = span.cut.lead;
  option.layout_index = layout_index;
  // A near miss is looked for only where the whole typing reads as no word, and not between the two
  // Cyrillic languages.
  const bool uncut = span.cut.lead == 0 && span.cut.trail == 0;
  if (uncut && implausible(input.typed_score) && (layout.language == active.language || across_scripts)) {
    option.suggestion = suggestion_search(converted, span.positions, layout);
  }
  // Positive when the converted reading has the lower mean: 6.0 as typed against 4.5 converted
  // gives 1.5.
  option.score_gain = span.score.mean - converted_score.mean;
  option.converted_score = converted_score.mean;
  option.typed_implausible = implausible(input.typed_score);
  option.converted_impossible = converted_score.impossible;
  option.technical = is_technical_short_word(layout.language, converted);
  option.language = layout.language;
  // Moved last, because the calls above still read it.
  option.converted = std::move(converted);
  return option;
}

// The id must occur in the list, as the search has no end check; compare_layouts passes the id of
// a candidate from that same list. When an id is repeated, the first index counts.
std::size_t first_index_of(const std::vector<const DecodedLayout*>& candidates, const std::string& id) {
  std::size_t index = 0;
  while (candidates[index]->id != id) ++index;
  return index;
}

}  // namespace

WordRuleState compare_layouts(const WordRequest& request, const WordInput& input) {
  const DecodedLayout& active = *input.active;
  WordRuleState state;
  const std::span<const KeyCode> keys(input.keys);
  const std::u32string_view trimmed =
      std::u32string_view(input.typed).substr(input.trim_start, input.trim_end - input.trim_start);
  const std::vector<KeyCode> trimmed_keys(keys.begin() + input.trim_start, keys.begin() + input.trim_end);
  state.trimmed_key_positions = key_positions_of_chars(active, trimmed_keys);
  // Words in capitals and words without a trigram score are not put forward for spell checking;
  // lower_case_word further down follows the same test.
  const bool spell_checkable = !input.capitals && !input.typed_score.no_score;
  if (spell_checkable) put_check(state, active.language, lowercase_word_string(trimmed), state.trimmed_key_positions);

  std::optional<std::string> first_cut_kind;
  bool some_cut_passed = false;
  for (std::size_t c = 0; c < input.cuts.size(); ++c) {
    SpanReading span;
    span.cut = input.cuts[c];
    span.keys = keys.subspan(span.cut.lead, keys.size() - span.cut.lead - span.cut.trail);
    span.typed = std::u32string_view(input.typed).substr(span.cut.lead, span.keys.size());
    if (const auto kind = word_blocking_kind(span.typed, active.language, input.abbreviation)) {
      // Index 0 is the uncut word, since edge_cuts sorts by the number of keys removed. Its kind
      // becomes the skip reason if no cut gets through.
      if (c == 0) first_cut_kind = std::string(*kind);
      continue;
    }
    span.score = word_trigram_score(active.language, span.typed);
    const std::vector<KeyCode> span_keys(span.keys.begin(), span.keys.end());
    span.positions = key_positions_of_chars(active, span_keys);
    if (!input.capitals && !span.score.no_score) {
      span.typed_form = lowercase_word_string(span.typed);
      put_check(state, active.language, *span.typed_form, span.positions);
    }
    span.latin = keys_in_latin_layouts(input.candidates, span.keys);
    for (const DecodedLayout* layout : input.candidates) {
      auto converted = layout_chars_of_keys(*layout, span.keys);
      // A key that types nothing in this layout, or a reading that the trigram walk turns down,
      // rules the candidate out for this cut only.
      if (!converted || !word_trigram_walk_ok(layout->language, *converted)) continue;
      const bool same_or_english =
          layout->language == active.language || layout->language == en || active.language == en;
      if (!same_or_english) {
        // Between two different languages that are both not English, a conversion counts only if
        // it changes the characters and the keys cut off type no letter in the active layout.
        const bool other_letters = *converted != span.typed && keys_give_no_letter(active, keys.first(span.cut.lead)) &&
                                   keys_give_no_letter(active, keys.last(span.cut.trail));
        if (!other_letters) {
          // Equal characters need no replacement, but the word may belong to the other language,
          // so it is queued for checking under that language. Spans of more than four characters
          // pass the list test without a lookup.
          if (*converted == span.typed && span.typed_form &&
              short_word_in_frequency_list(layout->language, *converted)) {
            put_check(state, layout->language, *span.typed_form, span.positions);
          }
          continue;
        }
      }
      auto option = build_option(request, input, span, *layout, first_index_of(input.candidates, layout->id),
                                 std::move(*converted));
      if (option) state.options.push_back(std::move(*option));
    }
    // Set even when no candidate gave an option: it only says that this cut was not blocked.
    some_cut_passed = true;
  }

  state.known_flags = known_flags_from_known(request.known);
  state.corrections = known_corrections_from_known(request.known);
  state.letter_keys = letter_keys_of_layout(active);
  const bool some_suggestion =
      std::any_of(state.options.begin(), state.options.end(), [](const WordOption& o) { return o.suggestion.has_value(); });
  // When no option carries a suggestion, the field keeps its default, true.
  if (some_suggestion) state.suggestion_check = suggestion_check(trimmed, state.trimmed_key_positions, active);
  state.history_match = match_history(request.history, active, input.candidates, input.never_words, request.look_back);
  state.context = context_score_candidates(keys, input.trim_start, input.trim_end, input.boundary, active,
                                           input.candidates);
  if (spell_checkable) state.lower_case_word = lowercase_word_string(trimmed);
  // One cut that got through is enough to leave the reason empty, even if the uncut word was
  // blocked.
  if (!some_cut_passed) state.skip_reason = first_cut_kind;
  state.active_layout_id = active.id;
  state.typed_text = text::to_utf8(input.typed);
  if (input.boundary_char) state.typed_text += text::to_utf8(std::u32string(1, *input.boundary_char));
  state.trimmed_word = trimmed;
  state.judge = request.judge;
  state.preferred_cyrillic = request.preferred_cyrillic;
  // A missing boundary character compares unequal to the space, so the flag is then false.
  state.boundary_is_space = input.boundary_char == U' ';
  state.active_language = active.language;
  return state;
}

}  // namespace pelko::layout_fix
