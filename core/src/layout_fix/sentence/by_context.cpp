/*
 * Appends edits that carry words over to the layout language their surroundings point to. The
 * passes run in a fixed order over one shared edit list, which already holds the edits of earlier
 * rules when the caller has made some. A word with an edit is no longer a candidate, yet its edit
 * is evidence for others: the neighbour search reads the script of the layout it moves to, and the
 * step for the opening word follows the edit of the second word. The first two passes end in the
 * same conversion step, which applies the word rules before it appends.
 */
#include "layout_fix/sentence/by_context.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/word/answer.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_request/word_request.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

constexpr std::uint8_t unknown_language = 255;

// Drives the neighbour search: neutral lets it go on to the next word, mixed ends it without a
// result, latin and cyrillic decide it.
enum class Script { neutral, latin, cyrillic, mixed };

// What one span of the region tells the word beside it. With `replaced` set, script and language
// come from the edit and not from the typed letters.
struct Neighbour {
  Script script = Script::neutral;
  bool replaced = false;
  std::uint8_t language = unknown_language;
};

// The targets a word's frequent short readings live in, with the word's candidate record.
struct FrequentAlternatives {
  std::optional<HistoryOption> record;
  std::vector<const DecodedLayout*> layouts;
};

// The context pass also turns down a word whose own reading is known or technical; the neighbour
// pass skips that test and asks `look_back_conversion` for its other mode.
enum class Pass { context, neighbour };

// Both ends must match, so an edit that merely overlaps a span does not count as its edit.
bool covers(const SentenceEdit& edit, const WordSpan& span) { return edit.start == span.first && edit.end == span.second; }

// Letters outside ASCII and the range 0x0400 to 0x04FF make the result mixed at once.
Script script_of_letters(std::u32string_view chars) {
  bool latin = false, cyrillic = false, other = false;
  for (const char32_t c : chars) {
    if (!is_letter(c)) continue;
    if (c < 0x80) {
      latin = true;
    } else if (c >= 0x0400 && c <= 0x04FF) {
      cyrillic = true;
    } else {
      other = true;
    }
  }
  // Equal flags mean both scripts or neither: "a" beside a Cyrillic letter gives true and true, a
  // text without letters false and false, and both come out mixed.
  if (other || latin == cyrillic) return Script::mixed;
  return latin ? Script::latin : Script::cyrillic;
}

// Holds references, so the state, region, languages and edit list must outlive it. `edits_` grows
// while the passes run, and the look-ups in it see what was appended a moment before.
class ContextReview {
 public:
  ContextReview(const SentenceState& state, const std::vector<WordSpan>& region,
                const std::set<std::uint8_t>& context_languages, std::vector<SentenceEdit>& edits)
      : state_(state), request_(state.request), region_(region), context_languages_(context_languages), edits_(edits) {}

  void context_pass() {
    for (const SentenceWord& word : state_.words) {
      if (edited({word.start, word.end}) || excluded(word)) continue;
      const std::uint8_t language = layout_of(word).language;
      std::set<std::uint8_t> settled;
      // Keeps the partner languages of the word's own language that the sentence has settled on.
      for (const std::uint8_t partner : partner_language_in_pairs(language, state_.pairs)) {
        if (context_languages_.contains(partner)) settled.insert(partner);
      }
      // One settled partner is needed: with none there is no evidence, and a word paired with two
      // languages that both occur in the sentence has no clear direction.
      if (settled.size() != 1 || state_.pair_layouts.empty()) continue;
      std::vector<const DecodedLayout*> targets;
      for (const DecodedLayout* layout : state_.pair_layouts) {
        if (layout->language == *settled.begin() && !skipped(*layout)) targets.push_back(layout);
      }
      const DecodedLayout* target = first_preferred(targets, *settled.begin());
      if (target == nullptr) continue;
      const auto record = word_history_check(word.keys, layout_of(word), {target}, state_.never_words);
      try_conversion(word, *target, record, Pass::context);
    }
  }

  // Region positions of the words that have a frequent short reading in a partner layout.
  std::vector<std::size_t> frequent_positions() const {
    // Depends on the typed words and not on the edits, so a word converted by the context pass
    // still has its position here.
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < region_.size(); ++k) {
      const SentenceWord* word = word_at(region_[k]);
      if (word != nullptr && !frequent_alternatives(*word).layouts.empty()) positions.push_back(k);
    }
    return positions;
  }

  // Looks left first, then right, and takes the nearest span that decides. The right side is
  // searched when the left has neither decided nor stopped the search.
  void neighbour_pass(const std::vector<std::size_t>& frequent) {
    const auto is_frequent = [&](std::size_t k) { return std::find(frequent.begin(), frequent.end(), k) != frequent.end(); };
    for (const SentenceWord& word : state_.words) {
      if (edited({word.start, word.end}) || excluded(word)) continue;
      const auto i = position_of(word);
      if (!i || !is_frequent(*i)) continue;
      const bool cyrillic_word = layout_of(word).language != en;
      std::optional<Neighbour> decisive;
      bool stopped = false;
      // The decrement happens in the test, so position 2 examines 1 and then 0, and position 0
      // examines nothing.
      for (std::size_t k = *i; k-- > 0 && !decisive && !stopped;) examine(k, decisive, stopped);
      for (std::size_t k = *i + 1; k < region_.size() && !decisive && !stopped; ++k) {
        // Another frequent word on the right is open to the same doubt and is passed over; on the
        // left such words do count.
        if (!is_frequent(k)) examine(k, decisive, stopped);
      }
      if (!decisive) continue;
      if ((decisive->script == Script::cyrillic) == cyrillic_word) continue;  // it agrees with its neighbour
      // A Latin word needs stronger evidence: a neighbour typed in Cyrillic leaves it alone, one
      // that was converted to Cyrillic moves it. A Cyrillic word follows a Latin neighbour of
      // either kind.
      if (!cyrillic_word && !decisive->replaced) continue;
      const FrequentAlternatives alternatives = frequent_alternatives(word);
      const DecodedLayout* target = first_preferred(alternatives.layouts, decisive->language);
      if (target != nullptr) try_conversion(word, *target, alternatives.record, Pass::neighbour);
    }
  }

  // Takes the region's first word to the layout its second word was moved to, provided that layout
  // is not English and the first word has no edit yet.
  void sentence_initial_letter(bool head) {
    if (region_.size() < 2 || state_.words.empty() || !head || edits_.empty()) return;
    const SentenceWord* word = word_at(region_.front());
    if (word == nullptr || excluded(*word) || edited(region_.front())) return;
    const auto second = std::find_if(edits_.begin(), edits_.end(), [&](const SentenceEdit& edit) { return covers(edit, region_[1]); });
    if (second == edits_.end()) return;
    // The second word's edit may stem from either pass or from the caller; one without a layout
    // among the decoded ones gives no target.
    const DecodedLayout* target = layout_with_id(state_.layouts, second->switch_to);
    if (target == nullptr || target->language == en) return;
    const DecodedLayout& own = layout_of(*word);
    const auto record = word_history_check(word->keys, own, {target}, state_.never_words);
    if (!record) return;
    const auto option = layout_convert_word_option(*target, own.language != en, *record);
    // The option's text has to end in the space that closes a word; the edit covers the word
    // alone, so that byte is cut off.
    if (option && !option->text.empty() && option->text.back() == ' ') {
      edits_.push_back({option->text.substr(0, option->text.size() - 1), word->start, word->end, target->id});
    }
  }

 private:
  const DecodedLayout& layout_of(const SentenceWord& word) const { return state_.layouts[word.layout]; }

  bool skipped(const DecodedLayout& layout) const {
    const auto& list = request_.skip_layouts;
    return std::find(list.begin(), list.end(), layout.id) != list.end();
  }

  // The host has judged the word, or its layout is one the user keeps.
  bool excluded(const SentenceWord& word) const {
    // Judgments are keyed by the offset in UTF-16 units written as a decimal, while `start` counts
    // bytes. Two Cyrillic letters and a space before the word make 5 bytes but 3 units, so the key
    // is "3".
    const std::size_t offset = text::utf16_length(std::string_view(request_.text).substr(0, word.start));
    return request_.judgments.contains(std::to_string(offset)) || skipped(layout_of(word));
  }

  bool edited(const WordSpan& span) const {
    return std::any_of(edits_.begin(), edits_.end(), [&](const SentenceEdit& edit) { return covers(edit, span); });
  }

  // Null when the span has no entry among the words, as for a span that no single layout can type.
  // The pointer leads into `state_.words`.
  const SentenceWord* word_at(const WordSpan& span) const {
    const auto found = std::find_if(state_.words.begin(), state_.words.end(), [&](const SentenceWord& word) {
      return word.start == span.first && word.end == span.second;
    });
    return found == state_.words.end() ? nullptr : &*found;
  }

  // Empty for a word outside the region, which the neighbour pass then leaves alone.
  std::optional<std::size_t> position_of(const SentenceWord& word) const {
    for (std::size_t k = 0; k < region_.size(); ++k) {
      if (region_[k].first == word.start && region_[k].second == word.end) return k;
    }
    return std::nullopt;
  }

  // The first layout of the language (of any with 255), or a later one the user prefers.
  const DecodedLayout* first_preferred(const std::vector<const DecodedLayout*>& layouts, std::uint8_t language) const {
    const DecodedLayout* first = nullptr;
    for (const DecodedLayout* layout : layouts) {
      if (language != unknown_language && layout->language != language) continue;
      if (first == nullptr) {
        first = layout;
        // Without a preference the first match is returned here, so the branch below may
        // dereference the preference. With one, the first match is held while later layouts are
        // searched for the preferred id, and it is the fallback at the end.
        if (!request_.preferred_cyrillic || first->id == *request_.preferred_cyrillic) return first;
      } else if (layout->id == *request_.preferred_cyrillic) {
        return layout;
      }
    }
    return first;
  }

  FrequentAlternatives frequent_alternatives(const SentenceWord& word) const {
    const DecodedLayout& own = layout_of(word);
    const auto partners = partner_language_in_pairs(own.language, state_.pairs);
    CandidateLayouts targets;
    for (const DecodedLayout* layout : state_.pair_layouts) {
      if (std::find(partners.begin(), partners.end(), layout->language) == partners.end() || skipped(*layout)) continue;
      if (own.language != en && layout->language != en) continue;  // a Cyrillic word looks at English only
      targets.push_back(layout);
    }
    // The record is returned even when no layout qualifies, so callers test `layouts` and not the
    // record.
    FrequentAlternatives found{word_history_check(word.keys, own, targets, state_.never_words), {}};
    if (!found.record || found.record->blocked) return found;
    for (const DecodedLayout* target : targets) {
      const auto conversions = found.record->conversions.find(target->id);
      if (conversions == found.record->conversions.end() || conversions->second.language != target->language) continue;
      if (!typed_is_rare_word(*found.record, own.language, target->language, state_.known)) continue;
      const auto& list = conversions->second.list;
      // One frequent reading among the target's conversions is enough.
      if (std::any_of(list.begin(), list.end(), [&](const HistoryConversion& conversion) {
            return is_frequent_short_word(target->language, conversion.chars);
          })) {
        found.layouts.push_back(target);
      }
    }
    return found;
  }

  // Sets one of the two outputs or, for a neutral span, neither, which keeps the caller's loop
  // going.
  void examine(std::size_t k, std::optional<Neighbour>& decisive, bool& stopped) const {
    const Neighbour neighbour = classify_neighbour(region_[k]);
    if (neighbour.script == Script::neutral) return;
    if (neighbour.script == Script::mixed) {
      stopped = true;
    } else {
      decisive = neighbour;
    }
  }

  // An edit outranks the typed letters, so a word typed in Latin and moved to a Cyrillic layout
  // counts as Cyrillic.
  Neighbour classify_neighbour(const WordSpan& span) const {
    const std::string_view text = std::string_view(request_.text).substr(span.first, span.second - span.first);
    const std::u32string chars = text::to_code_points(text);
    const auto [first, last] = word_core_span(chars);
    // A single capital A to Z says nothing about the language around it. The length is tested
    // first, so an empty core does not read `chars[first]`.
    const bool lone_capital = last - first == 1 && chars[first] >= U'A' && chars[first] <= U'Z' &&
                              std::none_of(chars.begin(), chars.end(), [](char32_t c) { return is_letter(c) && c >= 0x80; });
    if (!has_letter(chars) || lone_capital) return {};
    const auto edit = std::find_if(edits_.begin(), edits_.end(), [&](const SentenceEdit& each) { return covers(each, span); });
    if (edit != edits_.end()) {
      Neighbour neighbour{Script::mixed, true, unknown_language};
      if (const DecodedLayout* layout = layout_with_id(state_.layouts, edit->switch_to)) {
        neighbour.language = layout->language;
        neighbour.script = layout->language == en ? Script::latin : Script::cyrillic;
      } else {
        // With no such layout the letters of the new text decide, and the language stays unknown,
        // which lifts the language filter when a target is picked.
        neighbour.script = script_of_letters(text::to_code_points(edit->text));
      }
      return neighbour;
    }
    const SentenceWord* word = word_at(span);
    return {script_of_letters(chars), false, word == nullptr ? unknown_language : layout_of(*word).language};
  }

  // Runs the word rules again with the look-up answers in the request, and appends an edit if
  // nothing in them holds the word back.
  void try_conversion(const SentenceWord& word, const DecodedLayout& target, const std::optional<HistoryOption>& record,
                      Pass pass) {
    json::Value request = word.request;
    request["known"] = request_.known.value_or(json::Value::array());
    const WordRuleState rules = word_rules(read_word_request(request));
    if (rules.skip_reason || typo_correction_preferred(rules)) return;
    if (pass == Pass::context && reading_known_or_technical(rules)) return;
    if (!record) return;
    const auto conversion = look_back_conversion({*record}, target.id, target.language, layout_of(word).language,
                                                 state_.known, pass == Pass::neighbour);
    // A conversion counts when it ends in the closing space, which is then removed because the
    // edit spans just the word.
    if (!conversion || conversion->new_text.empty() || conversion->new_text.back() != ' ') return;
    std::string converted = conversion->new_text.substr(0, conversion->new_text.size() - 1);
    // A conversion equal to the typed text is dropped; as an edit it would change nothing, yet
    // make the list look non-empty to the caller.
    if (converted != std::string_view(request_.text).substr(word.start, word.end - word.start)) {
      edits_.push_back({std::move(converted), word.start, word.end, target.id});
    }
  }

  const SentenceState& state_;
  const SentenceRequest& request_;
  const std::vector<WordSpan>& region_;
  const std::set<std::uint8_t>& context_languages_;
  std::vector<SentenceEdit>& edits_;
};

}  // namespace

void by_context_rule(const SentenceState& state, const std::vector<WordSpan>& region,
                     const std::set<std::uint8_t>& context_languages, bool head, std::vector<SentenceEdit>& edits) {
  ContextReview review(state, region, context_languages, edits);
  review.context_pass();
  const auto frequent = review.frequent_positions();
  review.neighbour_pass(frequent);
  // Comes last because the second word's edit may be the work of either pass above.
  review.sentence_initial_letter(head);
}

}  // namespace pelko::layout_fix
