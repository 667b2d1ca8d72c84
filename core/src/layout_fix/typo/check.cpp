/*
 * Takes one typo request from JSON to its answer. The request is parsed first, because decoding
 * the layouts needs its key positions; then one of two paths is taken, the scorer's or the fixed
 * rules'. The fixed rules screen the typed word, look for a single candidate and end in a replace
 * or a keep.
 */
#include "layout_fix/typo/check.h"

#include <algorithm>

#include "layout_fix/layout_fix/language.h"
#include "layout_fix/typo/answer.h"
#include "layout_fix/typo_choice/typo_choice.h"
#include "layout_fix/typo_scorer/typo_scorer.h"
#include "layout_fix/typo_screen/typo_screen.h"

namespace pelko::layout_fix {
namespace {

// Absent guesses become an empty list, and the order is kept: with a limit of 5, eight guesses
// leave the first five.
std::vector<std::string> first_guesses(const TypoRequest& request, const TypoProfile& profile) {
  if (!request.guesses) return {};
  const std::size_t count = std::min<std::size_t>(profile.max_guesses, request.guesses->size());
  return {request.guesses->begin(), request.guesses->begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

json::Value standard_typo_decision(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                                   ProfileTable table) {
  ScreenOutcome outcome = screen_typed_word(request, layouts, table);
  // Screening can end with a finished answer, a refusal or a word. The word is dereferenced below
  // without a test, so both other outcomes must be ruled out first.
  if (outcome.answer) return std::move(*outcome.answer);
  if (outcome.refusal) return typo_keep_answer(request.explain, *outcome.refusal);
  const ScreenedWord& word = *outcome.word;
  const auto guesses = first_guesses(request, *word.profile);
  const auto known = request.known.value_or(std::vector<std::string>{});
  const TypoChoice choice = single_candidate_verdict(word, guesses, known);
  if (choice.chosen) return typo_replace_answer(word, *choice.chosen, choice.alternatives);
  // Returns early so that the explanation is worked out only for a request that asks for it.
  if (!request.explain) return typo_keep_answer(false, {});
  return typo_keep_answer(true, "выбор: " + choice.reason + "; " + typo_choice_explanation(word, guesses, known));
}

json::Value check_typo(const json::Value& value) {
  const TypoRequest request = parse_typo_request(value);
  const std::vector<DecodedLayout> layouts =
      layouts_from_json(request.layouts, request.key_positions, LayoutLanguages::all);
  // Tested before the scorer, so a request that sets both is decided by the bold profiles and its
  // scorer is ignored.
  if (request.bold) return standard_typo_decision(request, layouts, ProfileTable::bold);
  const DecodedLayout* active = layout_with_id(layouts, request.active);
  // An active id that matches no layout, an unsupported language or a scorer without a calibration
  // is not refused here: each falls through to the standard rules.
  if (active != nullptr && is_layout_language(active->language) && request.scorer) {
    if (const ScorerCalibration* calibration = scorer_calibration(*request.scorer)) {
      return score_typo_candidates(request, layouts, *calibration);
    }
  }
  return standard_typo_decision(request, layouts);
}

}  // namespace pelko::layout_fix
