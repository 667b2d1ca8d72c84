/*
 * Puts a missing space into a glued last word, such as two frequent words typed as one.
 * split_rule_checks queues questions about the whole word, and split_rule_apply makes the edit
 * only after every language of the word's group has answered no. Both read the word by
 * read_split_word and choose the place by best_split_cut. The shift rule also calls the apply
 * step, to give way when it would produce an edit.
 */
#include "layout_fix/sentence/split.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/sentence/word_checks.h"
#include "layout_fix/sentence/word_cut.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

// `start` and `end` are byte offsets that take in the marks; `language` is the layout's own
// language, the one cuts are scored in, while `group` is used for asking whether the word is
// known.
struct SplitWord {
  std::vector<std::uint8_t> group;
  std::u32string letters;  // as typed
  std::u32string lower;
  std::string marks;
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint8_t language = 0;
};

std::optional<SplitWord> read_split_word(const SentenceState& state, const std::vector<WordSpan>& spans,
                                         const LetterPeriods& letter_periods) {
  const std::string_view text = state.request.text;
  if (!state.request.fix_typos || spans.empty() || state.words.empty()) return std::nullopt;
  const SentenceWord& word = state.words.back();
  // The last recorded word must be the last span; otherwise the text ends in a word that is not in
  // state.words.
  if (word.start != spans.back().first || word.end != spans.back().second) return std::nullopt;
  if (!only_white_space_after(text, word.end)) return std::nullopt;
  auto read = letters_then_marks(text.substr(word.start, word.end - word.start));
  if (!read) return std::nullopt;
  auto& [letters, marks] = *read;
  // The limits count letters only, without the marks. A capital after the first letter refuses the
  // word.
  if (letters.size() < 6 || letters.size() > 24 || upper_after_first(letters)) return std::nullopt;
  if (is_upper_letter(letters.front()) && sentence_start(text, letter_periods, Periods::counted) != word.start) {
    return std::nullopt;
  }
  const std::uint8_t language = state.layouts[word.layout].language;
  SplitWord split{language_group(language), std::move(letters), {}, std::move(marks), word.start, word.end, language};
  // Lower-cased from split.letters because `letters` has just been moved from.
  split.lower = lower_chars(split.letters);
  // A word the built-in lists know is not glued, so it never reaches the host.
  if (state.never_words.contains(text::to_utf8(split.lower)) || known_in_languages(split.group, split.lower)) {
    return std::nullopt;
  }
  return split;
}

// The one cut of the letters into two frequent words that beats every other clearly.
std::optional<std::size_t> best_split_cut(std::uint8_t language, std::u32string_view lower) {
  std::vector<std::pair<double, std::size_t>> scored;
  for (std::size_t cut = 1; cut < lower.size(); ++cut) {
    // Every position is tried and score_cut drops the unfit ones. Of six letters, cut 3 fails
    // because neither part has four letters, and cut 5 because it leaves one letter on the right.
    if (const auto score = score_cut(split_cut_scoring, language, lower.substr(0, cut), lower.substr(cut))) {
      scored.emplace_back(*score, cut);
    }
  }
  if (scored.empty()) return std::nullopt;
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // After sorting, only the runner-up needs comparing. A sole surviving cut wins without a margin,
  // and a tie gives none.
  if (scored.size() > 1 && scored[0].first - scored[1].first < decisive_margin) return std::nullopt;
  return scored[0].second;
}

}  // namespace

void split_rule_checks(const SentenceState& state, const std::vector<WordSpan>& spans, json::Value& checks) {
  const auto word = read_split_word(state, spans, {});
  if (!word || !best_split_cut(word->language, word->lower)) return;
  for (const std::uint8_t language : word->group) {
    for (const auto& form : {word->lower, word->letters}) {
      push_word_check(checks, {{"language", language_code(language)}, {"word", text::to_utf8(form)}});
    }
  }
}

std::optional<SentenceEdit> split_rule_apply(const SentenceState& state, const std::vector<WordSpan>& spans,
                                             const LetterPeriods& letter_periods) {
  const auto word = read_split_word(state, spans, letter_periods);
  if (!word) return std::nullopt;
  for (const std::uint8_t language : word->group) {
    const auto lower = known_flag(state.known, language, text::to_utf8(word->lower));
    // The lower-case form needs an explicit no in each language, so a missing answer stops the
    // edit. The typed form stops it only with a yes.
    if (lower != false || known_flag(state.known, language, text::to_utf8(word->letters)) == true) return std::nullopt;
  }
  const auto cut = best_split_cut(word->language, word->lower);
  // Guards the slices below, since lower-casing can change the number of letters.
  if (!cut || *cut >= word->letters.size()) return std::nullopt;
  const std::u32string_view letters = word->letters;
  std::string replaced = text::to_utf8(letters.substr(0, *cut)) + " " + text::to_utf8(letters.substr(*cut)) + word->marks;
  return SentenceEdit{std::move(replaced), word->start, word->end, std::nullopt};
}

}  // namespace pelko::layout_fix
