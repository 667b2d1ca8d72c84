/*
 * Settles a word whose keys make sense in two non-English layouts by looking at the words typed
 * before it. context_score_candidates builds the two readings, each word is then reduced to a
 * verdict on which language knows it, and context_choose_layout weighs the current verdict against
 * the earlier ones. Word knowledge comes from KnownFlags and may still be pending; a pending
 * answer gives an unknown verdict, which counts for neither language. Earlier words are ordered
 * newest first, and verdicts share their indices.
 */
#include "layout_fix/context/context.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

bool starts_lower(std::u32string_view chars) {
  if (chars.empty()) return false;
  const char32_t c = chars.front();
  // U+00AA is the first lower-case character beyond ASCII, so nothing below it needs the Unicode
  // lookup.
  return (c >= U'a' && c <= U'z') || (c >= 0xAA && text::is_lowercase(c));
}

bool starts_upper(std::u32string_view chars) { return !chars.empty() && is_upper_letter(chars.front()); }

// The first form is read in the active language, the second in the other.
std::uint8_t verdict(const WordContext& context, const KnownFlags& known, std::u32string_view first,
                     std::u32string_view second) {
  const int active = known_answer_or_builtin(known, context.active_language, first);
  const int other = known_answer_or_builtin(known, context.language, second);
  // An answer still pending on either side settles nothing, even if the other side already knows
  // the word.
  if (active == 2 || other == 2) return verdict_unknown;
  // With different readings, a word known only to the other language stays unknown. The other
  // language is therefore returned only when both layouts type the same letters, and
  // same_letters_of_other_language relies on that.
  if (first != second) {
    if (active == 1) return other == 1 ? verdict_both : context.active_language;
    return other == 1 ? verdict_unknown : verdict_neither;
  }
  if (active == 1) return other == 1 ? verdict_unknown : context.active_language;
  return other == 1 ? context.language : verdict_unknown;
}

std::vector<std::uint8_t> earlier_verdicts(const WordContext& context, const std::vector<HistoryOption>& options,
                                           const KnownFlags& known) {
  std::vector<std::uint8_t> verdicts;
  verdicts.reserve(options.size());
  for (const auto& option : options) {
    const auto word = option_word_lookup(option, context.layout_id);
    // Words without a usable reading get a placeholder verdict instead of being skipped, so
    // verdicts[i] still belongs to options[i].
    verdicts.push_back(word ? verdict(context, known, word->core, word->converted) : verdict_unknown);
  }
  return verdicts;
}

std::size_t count_of(std::span<const std::uint8_t> verdicts, std::uint8_t value) {
  return static_cast<std::size_t>(std::count(verdicts.begin(), verdicts.end(), value));
}

ContextDecision replace_word() { return {ContextDecision::Kind::replace_word, {}}; }

// The current word reads the same in both layouts and only the other language knows it.
ContextDecision same_letters_of_other_language(const WordContext& context, const std::vector<HistoryOption>& options,
                                               const std::vector<std::uint8_t>& verdicts) {
  const std::uint8_t other = context.language, active = context.active_language;
  std::size_t i = 0;
  while (i < verdicts.size() && verdicts[i] == other) ++i;
  // Behind a run of other-language words stands one that both languages know. It is converted too
  // if no older word is of the active language and at least one other-language word stands on
  // either side of it.
  if (i < verdicts.size() && verdicts[i] == verdict_both) {
    const auto older = std::span(verdicts).subspan(i + 1);
    if (count_of(older, active) == 0 && i + count_of(older, other) >= 1) {
      ContextDecision decision{ContextDecision::Kind::replace_with_history, {}};
      decision.history.count = i + 1;
      // The lookup can be dereferenced here because verdict_both is only given to an option whose
      // lookup succeeded.
      decision.history.new_text = option_word_lookup(options[i], context.layout_id)->conversion->text;
      // Counts down from i to 0, oldest word first, to rebuild the text in typing order. For
      // verdicts [other, both], i is 1: the old text is options[1] then options[0], and the new
      // text differs only in the converted options[1], as options[0] has the same letters in both
      // layouts.
      for (std::size_t k = i + 1; k-- > 0;) {
        decision.history.old_text += options[k].typed;
        if (k < i) decision.history.new_text += options[k].typed;
      }
      return decision;
    }
  }
  if (options.empty() || starts_upper(context.typed)) return {};
  std::size_t run = 0;
  // The run starts at the newest word and stops at a capitalised one, unless its walk_ended is
  // set.
  while (run < verdicts.size() && verdicts[run] == other &&
         (!starts_upper(options[run].core) || options[run].walk_ended)) {
    ++run;
  }
  // Switching needs at least one word in the run, and a single active-language word anywhere in
  // the history prevents it.
  if (run == 0 || count_of(verdicts, active) > 0) return {};
  return {ContextDecision::Kind::switch_layout, {}};
}

}  // namespace

// Words under three characters never answer 2, so they can't hold up a verdict.
int known_answer_or_builtin(const KnownFlags& known, std::uint8_t language, std::u32string_view chars) {
  if (chars.size() < 3) return is_frequent_word(language, chars) ? 1 : 0;
  const auto flag = known_flag(known, language, lowercase_word_string(chars));
  if (!flag) return 2;
  return *flag ? 1 : 0;
}

std::optional<WordContext> context_score_candidates(std::span<const KeyCode> keys, std::size_t start, std::size_t end,
                                                    const std::optional<BoundaryKey>& boundary,
                                                    const DecodedLayout& active, const CandidateLayouts& candidates) {
  // The range is checked before subspan and first, which are undefined for positions past the end.
  if (candidates.empty() || active.language == en || !boundary || start > end || end > keys.size()) return std::nullopt;
  // Takes the first candidate that is neither English nor of the active language; later ones are
  // not tried, even if this one fails below.
  const auto other = std::find_if(candidates.begin(), candidates.end(), [&](const DecodedLayout* layout) {
    return layout->language != en && layout->language != active.language;
  });
  if (other == candidates.end()) return std::nullopt;
  const DecodedLayout& layout = **other;
  const auto word = keys.subspan(start, end - start);
  const auto typed = layout_chars_of_keys(active, word);
  const auto converted = layout_chars_of_keys(layout, word);
  if (!typed || !converted || typed->empty() || !word_trigram_walk_ok(layout.language, *converted)) return std::nullopt;
  std::string replacement =
      typed_text_with_boundary(layout, active, keys.first(start), *converted, keys.subspan(end), boundary);
  return WordContext{*typed, *converted, layout.id, std::move(replacement), layout.language, active.language};
}

// The conversion pointer leads into the option itself, so the result must not outlive the option
// or a change to its conversions. Only a reading with as many characters as the core is accepted,
// and the first such one wins.
std::optional<OptionWord> option_word_lookup(const HistoryOption& option, const std::string& layout_id) {
  if (option.blocked || option.core.empty()) return std::nullopt;
  const auto found = option.conversions.find(layout_id);
  if (found == option.conversions.end()) return std::nullopt;
  for (const auto& conversion : found->second.list) {
    if (conversion.chars.size() == option.core.size()) return OptionWord{option.core, conversion.chars, &conversion};
  }
  return std::nullopt;
}

ContextDecision context_choose_layout(const WordContext& context, const std::vector<HistoryOption>& options,
                                      const KnownFlags& known) {
  const std::uint8_t current = verdict(context, known, context.typed, context.converted);
  const auto verdicts = earlier_verdicts(context, options, known);
  const std::size_t active_count = count_of(verdicts, context.active_language);
  const std::size_t other_count = count_of(verdicts, context.language);
  // Two earlier words of the other language and none of the active one: 2 against 0 is enough, 3
  // against 1 is not.
  const bool earlier_words_other = active_count == 0 && other_count >= 2;
  if (current == verdict_both) return earlier_words_other ? replace_word() : ContextDecision{};
  if (current == verdict_neither) {
    // Neither language knows the word, so it may be a misspelling; short words and those not
    // starting in lower case are left alone.
    if (context.typed.size() < 5 || !starts_lower(context.typed)) return {};
    const bool close_other =
        lexicon_has_close_word(context.language, text::lower_case(text::to_utf8(context.converted)));
    const bool close_active =
        lexicon_has_close_word(context.active_language, text::lower_case(text::to_utf8(context.typed)));
    if (close_other && !close_active && other_count >= 1) {
      // A tie goes to the other language here, because closeness already speaks for it: 1 against
      // 1 replaces, 1 against 2 does not.
      return other_count >= active_count ? replace_word() : ContextDecision{};
    }
    return earlier_words_other ? replace_word() : ContextDecision{};
  }
  if (current == context.language) return same_letters_of_other_language(context, options, verdicts);
  return {};
}

// Uses the current word's context only for its layout and languages; its own verdict isn't asked.
bool context_favours_active(const WordContext& context, const std::vector<HistoryOption>& options,
                            const KnownFlags& known) {
  if (options.empty()) return false;
  const auto verdicts = earlier_verdicts(context, options, known);
  return count_of(verdicts, context.active_language) >= 2 && count_of(verdicts, context.language) == 0;
}

}  // namespace pelko::layout_fix
