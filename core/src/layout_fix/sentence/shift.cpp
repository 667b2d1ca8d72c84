/*
 * Repairs a space typed one or two letters too early or too late between the last two words. The
 * work takes two passes over the same state: shift_rule_checks queues questions about the typed
 * words, and shift_rule_apply reads the answers from state.known and builds the edit. Both go
 * through read_shift_pair and choose_shifted_cut, so a pair refused there is neither asked about
 * nor changed. Apply also needs at least one typed word to be unknown, and yields to the split
 * rule when that rule can repair a pair with one unknown word.
 */
#include "layout_fix/sentence/shift.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/score/tables.h"
#include "layout_fix/sentence/split.h"
#include "layout_fix/sentence/word_checks.h"
#include "layout_fix/sentence/word_cut.h"
#include "layout_fix/short_rule/short_rule.h"
#include "layout_fix/typo/profiles.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "layout_fix/word/word_rules.h"
#include "text/code_points.h"

namespace pelko::layout_fix {
namespace {

// `keys` points into the SentenceWord it was read from, so a PairWord must not outlive the state
// or a change to its words.
struct PairWord {
  std::u32string chars;
  std::u32string lower;
  const std::vector<std::string>* keys = nullptr;
};

// `start` and `end` are byte offsets into the request text, from the first word's start to the
// last word's end, marks included. `layout` points into state.layouts.
struct ShiftPair {
  std::vector<std::uint8_t> group;
  PairWord first;
  PairWord head;    // the leading letters of the last word
  std::string marks;  // what follows them in the last word
  const DecodedLayout* layout = nullptr;
  std::size_t start = 0;
  std::size_t end = 0;
};

// Letters only, without U+02BC (a letter to Unicode, an apostrophe to the reader).
std::optional<PairWord> letter_word(std::u32string chars, const std::vector<std::string>& keys) {
  // An empty run is refused here because letters_then_marks accepts a word made of marks alone.
  if (chars.empty() || !std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_letter(c) && c != U'\u02BC'; })) {
    return std::nullopt;
  }
  std::u32string lower = lower_chars(chars);
  return PairWord{std::move(chars), std::move(lower), &keys};
}

std::optional<ShiftPair> read_shift_pair(const SentenceState& state, const std::vector<WordSpan>& spans,
                                         const LetterPeriods& letter_periods) {
  const std::string_view text = state.request.text;
  const auto& words = state.words;
  // Two words are needed in both lists, since the code below indexes the second from the end of
  // each.
  if (!state.request.fix_typos || spans.size() < 2 || words.size() < 2) return std::nullopt;
  const SentenceWord& before = words[words.size() - 2];
  const SentenceWord& last = words.back();
  const WordSpan& before_span = spans[spans.size() - 2];
  // state.words holds only words that one layout types wholly, so its last two entries need not be
  // the last two spans. Equal offsets prove that no word between or after them was left out.
  if (before.start != before_span.first || before.end != before_span.second || last.start != spans.back().first ||
      last.end != spans.back().second || before.layout != last.layout) {
    return std::nullopt;
  }
  // Text that stops right at the last word is refused too: the word counts as finished only when
  // white space follows it.
  if (!only_white_space_after(text, last.end)) return std::nullopt;
  // Exactly one plain space may separate the words. The first test also keeps text[before.end]
  // inside the text.
  if (last.start != before.end + 1 || text[before.end] != ' ') return std::nullopt;
  auto read = letters_then_marks(text.substr(last.start, last.end - last.start));
  if (!read) return std::nullopt;
  // The first word must be letters throughout, so "ab, cd" is refused, while marks after the last
  // word are split off and kept.
  auto first = letter_word(text::to_code_points(text.substr(before.start, before.end - before.start)), before.keys);
  auto head = letter_word(std::move(read->first), last.keys);
  if (!first || !head) return std::nullopt;
  const std::size_t length = first->chars.size() + head->chars.size();
  // Counted over both words without the space or the marks.
  if (length < 4 || length > 47) return std::nullopt;
  // The never-words set is stored lower-cased, so the lower form is the one to look up.
  if (state.never_words.contains(text::to_utf8(first->lower)) || state.never_words.contains(text::to_utf8(head->lower))) {
    return std::nullopt;
  }
  // Only the very first letter of the pair may be a capital. With "ab Cd", a space moved one
  // letter right would leave a capital inside "abC".
  if (upper_after_first(first->chars) || std::any_of(head->chars.begin(), head->chars.end(), is_upper_letter)) {
    return std::nullopt;
  }
  // A leading capital is accepted only where the sentence starts; elsewhere the pair is left as
  // typed.
  if (is_upper_letter(first->chars.front()) &&
      sentence_start(text, letter_periods, Periods::counted) != before.start) {
    return std::nullopt;
  }
  const DecodedLayout& layout = state.layouts[last.layout];
  return ShiftPair{language_group(layout.language), std::move(*first), std::move(*head), std::move(read->second),
                   &layout,                         before.start,      last.end};
}

// `ambiguous` ends the search, while `none` lets it go on to the next distance.
enum class Cut { decided, ambiguous, none };

std::pair<Cut, std::size_t> best_cut_at_distance(std::uint8_t language, std::u32string_view joined, std::size_t n,
                                                 std::size_t k) {
  const std::size_t length = joined.size();
  const auto score = [&](std::size_t cut) {
    return score_cut(shift_cut_scoring, language, joined.substr(0, cut), joined.substr(cut));
  };
  // `n >= k` comes first because the subtraction is unsigned and would wrap. The other bounds keep
  // both parts non-empty.
  const bool left_valid = n >= k && n - k > 0 && n - k < length;
  const bool right_valid = n + k < length;
  const auto left = left_valid ? score(n - k) : std::nullopt;
  const auto right = right_valid ? score(n + k) : std::nullopt;
  if (left && right) {
    // Scores are logarithms, so the margin is a ratio of count products: 400 against 100 gives ln
    // 4 = 1.39 and decides, 200 against 100 gives ln 2 = 0.69 and is ambiguous. A tie has margin 0
    // and is ambiguous as well.
    const bool left_wins = *left >= *right;
    const double margin = left_wins ? *left - *right : *right - *left;
    if (margin < decisive_margin) return {Cut::ambiguous, 0};
    return {Cut::decided, left_wins ? n - k : n + k};
  }
  if (left) return {Cut::decided, n - k};
  if (right) return {Cut::decided, n + k};
  return {Cut::none, 0};
}

// Tries a shift of one letter, and two only when neither cut at one scores. For "th ecat" n is 2,
// so "t|hecat" and "the|cat" are compared first; an ambiguous result there gives up instead of
// looking further.
std::optional<std::size_t> choose_shifted_cut(const ShiftPair& pair) {
  const std::u32string joined = pair.first.lower + pair.head.lower;
  const std::size_t n = pair.first.lower.size();
  const std::uint8_t language = pair.layout->language;
  const auto [near, near_cut] = best_cut_at_distance(language, joined, n, 1);
  if (near == Cut::decided) return near_cut;
  if (near == Cut::ambiguous) return std::nullopt;
  const auto [far, far_cut] = best_cut_at_distance(language, joined, n, 2);
  if (far == Cut::decided) return far_cut;
  return std::nullopt;
}

// `unconfirmed` means that no source knows the word, `unanswered` that the host's answer is still
// needed.
enum class Confirmation { known, unconfirmed, unanswered };

Confirmation confirm(const SentenceState& state, const ShiftPair& pair, const PairWord& word) {
  const auto& group = pair.group;
  // Words of one or two letters are settled from the built-in lists alone, so they are never
  // `unanswered`; shift_rule_checks skips them to match.
  if (word.lower.size() < 3) {
    const bool known = std::any_of(group.begin(), group.end(), [&](std::uint8_t language) {
      return is_frequent_or_short_listed(language, word.lower) ||
             part_count_passes(shift_cut_scoring, language, word.lower).first;
    });
    return known ? Confirmation::known : Confirmation::unconfirmed;
  }
  if (known_in_languages(group, word.lower)) return Confirmation::known;
  for (const std::uint8_t language : group) {
    // A yes for the form as typed is enough. Otherwise the lower-case form must have an answer in
    // this language, and a missing one ends the loop before the next language is tried.
    if (known_flag(state.known, language, text::to_utf8(word.chars)) == true) return Confirmation::known;
    const auto lower = known_flag(state.known, language, text::to_utf8(word.lower));
    if (!lower) return Confirmation::unanswered;
    if (*lower) return Confirmation::known;
  }
  return Confirmation::unconfirmed;
}

// One neighbouring key or one swap away from a listed word: an ordinary typo, not a misplaced space.
bool plain_typo(const ShiftPair& pair, const PairWord& word) {
  const std::uint8_t language = pair.layout->language;
  TypoProfile profile = typo_profile(ProfileTable::standard, language);
  if (word.lower.size() < profile.min_len) return false;
  const std::size_t typed = word.chars.size();
  if (word.keys->size() < typed) return true;  // keys that cannot be read: leave the pair alone
  // The last word's keys also cover its marks, so only the keys of its letters are taken.
  const auto keys = parse_key_codes(std::span(*word.keys).first(typed));
  // Positions must line up one to one with the lower-cased letters; when they cannot, the word
  // counts as a typo and the pair stays as typed.
  if (!keys || word.lower.size() != typed) return true;
  const std::vector<std::uint16_t> positions = key_positions_of_chars(*pair.layout, *keys);
  // Without insertions and deletions, the candidates keep the typed length.
  profile.allow_insertion = false;
  profile.allow_deletion = false;
  const auto candidates = generate_typo_candidates(word.lower, positions, *pair.layout, profile, false);
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](const std::string& candidate) { return frequency_lookup(language, candidate).has_value(); });
}

}  // namespace

void shift_rule_checks(const SentenceState& state, const std::vector<WordSpan>& spans, json::Value& checks) {
  const auto pair = read_shift_pair(state, spans, {});
  if (!pair || !choose_shifted_cut(*pair)) return;
  for (const PairWord* word : {&pair->first, &pair->head}) {
    // The same tests as in confirm: words it settles without the host are not asked about.
    if (word->lower.size() < 3 || known_in_languages(pair->group, word->lower)) continue;
    for (const std::uint8_t language : pair->group) {
      // These are the two forms confirm looks up. For a word typed in lower case they are equal,
      // and push_word_check keeps one.
      for (const auto& form : {word->lower, word->chars}) {
        push_word_check(checks, {{"language", language_code(language)}, {"word", text::to_utf8(form)}});
      }
    }
  }
}

std::optional<SentenceEdit> shift_rule_apply(const SentenceState& state, const std::vector<WordSpan>& spans,
                                             const LetterPeriods& letter_periods) {
  const auto pair = read_shift_pair(state, spans, letter_periods);
  if (!pair) return std::nullopt;
  const auto cut = choose_shifted_cut(*pair);
  // Letters that form a known word when joined are not cut again at another place.
  if (!cut || known_in_languages(pair->group, pair->first.lower + pair->head.lower)) return std::nullopt;
  const Confirmation first = confirm(state, *pair, pair->first);
  const Confirmation head = confirm(state, *pair, pair->head);
  // A missing answer blocks the edit, since an unknown word must be established, not assumed.
  if (first == Confirmation::unanswered || head == Confirmation::unanswered) return std::nullopt;
  if (first == Confirmation::known && head == Confirmation::known) return std::nullopt;
  // A pair with one unknown word may be a glued word: the split rule has it.
  if (first != head && split_rule_apply(state, spans, letter_periods)) return std::nullopt;
  // An unknown word that one slip explains is left alone, as moving the space would hide the real
  // mistake.
  for (const PairWord* word : {&pair->first, &pair->head}) {
    const Confirmation confirmation = word == &pair->first ? first : head;
    if (confirmation == Confirmation::unconfirmed && plain_typo(*pair, *word)) return std::nullopt;
  }
  const std::u32string joined = pair->first.chars + pair->head.chars;
  // The cut was counted in lower-cased letters, whose number can differ from the typed ones, so it
  // is checked before slicing.
  if (*cut >= joined.size()) return std::nullopt;
  const std::u32string_view typed = joined;
  // Slices the typed letters, which keeps a leading capital. "th ecat," with cut 3 becomes "the
  // cat,", and the white space after it lies outside the replaced span.
  std::string replaced = text::to_utf8(typed.substr(0, *cut)) + " " + text::to_utf8(typed.substr(*cut)) + pair->marks;
  return SentenceEdit{std::move(replaced), pair->start, pair->end, std::nullopt};
}

}  // namespace pelko::layout_fix
