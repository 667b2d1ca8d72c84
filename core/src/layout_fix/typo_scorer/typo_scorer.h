#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/typo/request.h"
#include "layout_fix/typo/screened_word.h"

namespace pelko::layout_fix {

// The constants a scoring model was tuned with; the per-language ones by en, ru, uk.
struct ScorerCalibration {
  double cost_weight;
  double margin_needed;
  double gain_needed[3];
  std::uint64_t lexicon_candidates;
  bool defer_to_standard[3];
};

// The calibration of a named model; null for a name it does not know (compared exactly).
const ScorerCalibration* scorer_calibration(std::string_view scorer);

// Asks the host to score the typed word, its guesses and close lexicon words with its model, then
// decides from the scores, weighed against typing cost and the standard decision.
json::Value score_typo_candidates(const TypoRequest& request, const std::vector<DecodedLayout>& layouts,
                                  const ScorerCalibration& calibration);

struct ScorerCandidate {
  std::string text;
  std::u32string lower;
};

ScorerCandidate candidate_with_chars(std::string text);

// Appends the text unless its lower-case form was seen.
void push_candidate_text_once(std::vector<ScorerCandidate>& candidates, std::vector<std::string>& seen,
                              std::string text);

std::vector<std::string> candidate_texts(const std::vector<ScorerCandidate>& candidates);

// The text typed before the word: the history words back to the sentence start, then the typed
// characters trimmed off the word's front.
std::string typo_left_context(const std::vector<HistoryItem>& history, const ScreenedWord& word);

}  // namespace pelko::layout_fix
