/*
 * Decides with the host's scoring model whether to replace a typed word, over two calls. The first
 * call screens the word, builds a candidate list whose entry 0 is the typed word itself, and asks
 * the host to score it. The second call carries the scores, rebuilds the list from the request and
 * decides. Scores are matched to candidates by index alone, so both calls must build the same list
 * in the same order. The decision charges each candidate for its typing cost and also consults the
 * standard profile's choice, which can override the model or back it up.
 */
#include "layout_fix/typo_scorer/typo_scorer.h"

#include <algorithm>
#include <compare>
#include <limits>

#include "json/keys.h"
#include "layout_fix/layout_fix/letters.h"
#include "layout_fix/lexicon/lexicon.h"
#include "layout_fix/typo/answer.h"
#include "layout_fix/typo/segment_text.h"
#include "layout_fix/typo_candidates/typo_candidates.h"
#include "layout_fix/typo_choice/typo_choice.h"
#include "layout_fix/typo_cost/typo_cost.h"
#include "layout_fix/typo_screen/typo_screen.h"
#include "text/code_points.h"
#include "text/unicode.h"

namespace pelko::layout_fix {
namespace {

// In field order: cost weight, margin, gains for en, ru and uk, lexicon quota, deferral flags. A
// candidate scored -10 with an edit cost of 0.5 is adjusted to -13, so in English the typed word
// must score -19 or lower for the gain of 6 to be met. Russian and Ukrainian take the standard
// replacement first when there is one.
constexpr ScorerCalibration term_judge{6.0, 3.0, {6.0, 13.0, 25.0}, 8, {false, true, true}};
// No language defers here, so a standard replacement counts only after the model's own choice has
// missed its thresholds.
constexpr ScorerCalibration small_public{6.0, 3.0, {4.0, 11.5, 16.5}, 8, {false, false, false}};

// Keeps the index inside the three-entry calibration arrays: codes 0 to 2 map to themselves, and a
// higher code such as 3 shares entry 0.
std::size_t per_language(std::uint8_t language) { return language <= 2 ? language : 0; }

// A missing list gives the same empty result as an empty one. The minimum keeps the end iterator
// in range: a limit of 5 with 3 guesses copies 3.
std::vector<std::string> first_guesses(const TypoRequest& request, std::size_t limit) {
  if (!request.guesses) return {};
  const std::size_t count = std::min(limit, request.guesses->size());
  return {request.guesses->begin(), request.guesses->begin() + static_cast<std::ptrdiff_t>(count)};
}

bool has_upper_letter(std::u32string_view chars) {
  return std::any_of(chars.begin(), chars.end(), is_upper_letter);
}

// The order is part of the contract with the host: the typed word, then the host's guesses in
// their own order, then lexicon words from the cheapest edit up. `seen` starts with the typed
// word's lower-case form, so no later entry can repeat it.
std::vector<ScorerCandidate> build_candidates(const ScreenedWord& word, const std::vector<std::string>& guesses,
                                              const ScorerCalibration& calibration) {
  const std::uint8_t language = word.layout->language;
  const bool capitalise = word.case_class == capitalised;
  std::vector<ScorerCandidate> candidates{{text::to_utf8(word.trimmed()), lower_chars(word.trimmed())}};
  std::vector<std::string> seen{text::to_utf8(word.lower)};
  for (const auto& guess : guesses) {
    const std::u32string chars = text::to_code_points(guess);
    // The emptiness test is needed because `all_of` is true for an empty range. One character
    // outside the language's letters drops the whole guess.
    if (chars.empty() ||
        !std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return is_language_letter(c, language); })) {
      continue;
    }
    // A guess with a capital of its own keeps its spelling; an all-lower-case guess takes over the
    // typed word's initial capital.
    push_candidate_text_once(candidates, seen,
                             capitalise && !has_upper_letter(chars) ? capitalize_like(chars, true) : guess);
  }
  if (!lexicon_loaded(language)) return candidates;
  // Words already listed are filtered out before the quota is applied, so a lexicon word that
  // repeats a guess does not use up one of the lexicon places.
  const std::vector<std::string> seen_before = seen;
  std::vector<std::pair<float, std::string>> matches;
  for (auto& match : lexicon_fuzzy_matches(language, text::to_utf8(word.lower))) {
    if (std::find(seen_before.begin(), seen_before.end(), match.word) != seen_before.end()) continue;
    const float cost = typo_edit_cost(word.lower, text::to_code_points(match.word), *word.layout);
    matches.emplace_back(cost, std::move(match.word));
  }
  // `strong_order` is a total order over floats, NaN included, which `std::sort` needs from its
  // comparator. Equal costs fall back to the text, so the result does not depend on the order in
  // which the lexicon returned its matches.
  std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
    const auto order = std::strong_order(a.first, b.first);
    return order != 0 ? order < 0 : a.second < b.second;
  });
  const std::size_t taken = std::min<std::size_t>(matches.size(), calibration.lexicon_candidates);
  for (std::size_t i = 0; i < taken; ++i) {
    push_candidate_text_once(candidates, seen, capitalize_like(text::to_code_points(matches[i].second), capitalise));
  }
  return candidates;
}

// The standard decision's replace answer and chosen word, when it replaces.
struct StandardReplace {
  json::Value answer;
  std::string chosen;
};

// Screens the word a second time, now with the language's standard profile instead of the
// scorer's, so a word that reached the scorer can still be turned down here. An empty result means
// the standard decision would not replace, whatever the reason.
std::optional<StandardReplace> standard_replace(const TypoRequest& request, const std::vector<DecodedLayout>& layouts) {
  try {
    const ScreenOutcome outcome = screen_typed_word(request, layouts, ProfileTable::standard);
    if (!outcome.word) return std::nullopt;
    const ScreenedWord& word = *outcome.word;
    const TypoChoice choice = single_candidate_verdict(word, first_guesses(request, word.profile->max_guesses),
                                                       request.known.value_or(std::vector<std::string>{}));
    if (!choice.chosen) return std::nullopt;
    return StandardReplace{typo_replace_answer(word, *choice.chosen, choice.alternatives), *choice.chosen};
  } catch (const json::Refused&) {
    return std::nullopt;
  }
}

// Returns at most one alternative: the first candidate that is also a host guess. If that
// candidate is the chosen one, the list is empty and later guesses are not tried. With guesses
// "then" and "than", choosing "than" offers "then", while choosing "then" offers nothing.
std::vector<std::string> model_alternatives(const std::vector<ScorerCandidate>& candidates, std::size_t best,
                                            const std::vector<std::string>& guesses) {
  std::vector<std::string> lowered_guesses;
  // Compared in lower case because a candidate may have been capitalised after it was taken from
  // the guess.
  for (const auto& guess : guesses) lowered_guesses.push_back(text::lower_case(guess));
  for (std::size_t j = 1; j < candidates.size(); ++j) {
    const std::string lowered = text::to_utf8(candidates[j].lower);
    if (std::find(lowered_guesses.begin(), lowered_guesses.end(), lowered) == lowered_guesses.end()) continue;
    if (j == best) return {};
    return {candidates[j].text};
  }
  return {};
}

// Needs at least two candidates and one score for each; the caller checks both. The typed word's
// score is used raw, since leaving it alone costs no edit.
json::Value decide_from_scores(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                               const ScreenedWord& word, const std::vector<ScorerCandidate>& candidates,
                               const std::vector<double>& scores, const ScorerCalibration& calibration) {
  const std::size_t language = per_language(word.layout->language);
  std::vector<double> adjusted(candidates.size());
  std::size_t best = 1;
  for (std::size_t j = 1; j < candidates.size(); ++j) {
    const double cost = typo_edit_cost(word.lower, candidates[j].lower, *word.layout);
    adjusted[j] = scores[j] - calibration.cost_weight * cost;
    // The strict comparison leaves the earlier candidate in place on a tie, so host guesses win
    // over lexicon words.
    if (std::strong_order(adjusted[j], adjusted[best]) > 0) best = j;
  }
  // With a single rival to the typed word this stays at minus infinity, so for a finite score the
  // margin is infinite and only the gain matters.
  double second = -std::numeric_limits<double>::infinity();
  for (std::size_t j = 1; j < candidates.size(); ++j) {
    if (j != best && std::strong_order(adjusted[j], second) > 0) second = adjusted[j];
  }
  // Scores -20, -10 and -14 with both edits costing 0.5 at weight 6 give adjusted values -13 and
  // -17, so the gain is 7 and the margin 4. With `term_judge` that passes in English, which needs
  // 6 and 3, but not in Russian, which needs a gain of 13.
  const double gain = adjusted[best] - scores[0];
  const double margin = adjusted[best] - second;
  const double gain_needed = calibration.gain_needed[language];
  const bool model_passes = gain >= gain_needed && margin >= calibration.margin_needed;

  const auto standard = standard_replace(request, layouts);
  // Must come before the model's verdict: in a deferring language the standard replacement wins
  // even when the model prefers another word.
  if (calibration.defer_to_standard[language] && standard) return standard->answer;
  if (model_passes) {
    const auto guesses = first_guesses(request, word.profile->max_guesses);
    return typo_replace_answer(word, candidates[best].text, model_alternatives(candidates, best, guesses));
  }
  // Agreement lowers the bar: when both choose the same word, ignoring case, a gain of zero is
  // enough and the margin is not looked at.
  if (standard && gain >= 0 && text::lower_case(standard->chosen) == text::lower_case(candidates[best].text)) {
    return standard->answer;
  }
  if (!request.explain) return typo_keep_answer(false, {});
  const std::string note =
      standard ? "нынешнее правило выбрало «" + standard->chosen + "»" : std::string("нынешнее правило не заменяет");
  return typo_keep_answer(true, "модель: лучший «" + candidates[best].text + "» v=" + one_decimal(adjusted[best]) +
                                    ", набранное " + one_decimal(scores[0]) + "; перевес " + one_decimal(gain) +
                                    " (нужен " + shortest_decimal(gain_needed) + "), отрыв от второго " +
                                    one_decimal(margin) + " (нужен " + shortest_decimal(calibration.margin_needed) +
                                    "); " + note);
}

}  // namespace

// The pointer refers to a constant that lives as long as the program, so the caller must not free
// it.
const ScorerCalibration* scorer_calibration(std::string_view scorer) {
  if (scorer == "term-judge-qwen3-1.7b-v1") return &term_judge;
  if (scorer == "qwen3-0.6b") return &small_public;
  return nullptr;
}

ScorerCandidate candidate_with_chars(std::string text) {
  // Has to be computed before `text` is moved into the result.
  std::u32string lower = lower_chars(text::to_code_points(text));
  return {std::move(text), std::move(lower)};
}

// The first spelling wins: after "The", a later "the" is dropped. `seen` and `candidates` grow
// together, but `seen` may also hold forms that are not candidates.
void push_candidate_text_once(std::vector<ScorerCandidate>& candidates, std::vector<std::string>& seen,
                              std::string text) {
  ScorerCandidate candidate = candidate_with_chars(std::move(text));
  std::string lowered = text::to_utf8(candidate.lower);
  if (std::find(seen.begin(), seen.end(), lowered) != seen.end()) return;
  seen.push_back(std::move(lowered));
  candidates.push_back(std::move(candidate));
}

std::vector<std::string> candidate_texts(const std::vector<ScorerCandidate>& candidates) {
  std::vector<std::string> texts;
  texts.reserve(candidates.size());
  for (const auto& candidate : candidates) texts.push_back(candidate.text);
  return texts;
}

// A history item with a missing or unreadable boundary discards every segment collected so far,
// leaving only the characters in front of the word itself.
std::string typo_left_context(const std::vector<HistoryItem>& history, const ScreenedWord& word) {
  const DecodedLayout& layout = *word.layout;
  std::vector<SegmentWord> segments;
  for (const auto& item : history) {
    const auto boundary = item.boundary ? parse_boundary_key(*item.boundary) : std::nullopt;
    if (!boundary) {
      segments.clear();
      break;
    }
    // A boundary key that types a space already supplies it, so the flag is cleared to keep the
    // space from being counted twice.
    const bool types_space = key_to_char(layout, *boundary) == U' ';
    segments.push_back({item.keys, *item.boundary, item.space_after && !types_space, std::nullopt});
  }
  return before_context_text(segments, segments.size(), layout) +
         text::to_utf8(std::u32string_view(word.typed).substr(0, word.start));
}

json::Value score_typo_candidates(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                                  const ScorerCalibration& calibration) {
  // The scorer's own profile takes the place of the table's, so the `standard` argument has no
  // effect in this call.
  ScreenOutcome outcome = screen_typed_word(request, layouts, ProfileTable::standard, &scorer_profile());
  if (outcome.answer) return std::move(*outcome.answer);
  if (outcome.refusal) return typo_keep_answer(request.explain, *outcome.refusal);
  const ScreenedWord& word = *outcome.word;
  const auto guesses = first_guesses(request, word.profile->max_guesses);
  const std::vector<ScorerCandidate> candidates = build_candidates(word, guesses, calibration);
  // Scoring needs something to compare with the typed word. A list holding only that word is
  // answered with a keep at once, without asking the host.
  if (!request.scores) {
    if (candidates.size() >= 2) return typo_score_answer(candidate_texts(candidates), typo_left_context(request.history, word));
    return model_keep_answer(request.explain, word.profile->max_guesses, request.guesses);
  }
  // Scores are read by candidate index, so a different count would pair them wrongly or read past
  // the end.
  if (request.scores->size() != candidates.size()) throw json::Refused{};
  // The decision starts from candidate 1, so a list of one must stop here.
  if (candidates.size() == 1) return typo_keep_answer(request.explain, "модель: нет кандидатов");
  return decide_from_scores(request, layouts, word, candidates, *request.scores, calibration);
}

}  // namespace pelko::layout_fix
