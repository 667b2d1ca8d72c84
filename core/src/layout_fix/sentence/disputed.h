#pragma once

#include <vector>

#include "layout_fix/sentence/decision.h"
#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// Reviews the words that the per-word decision moved to the other Cyrillic layout although their keys
// also spell a technical English word: a neighbour's language confirms the move, asks for the English
// reading instead, or keeps the word as typed. Rewrites `answers`; a failing re-decision throws.
void disputed_rule(const SentenceState& state, const std::vector<WordSpan>& spans, const WordRules& rules,
                   WordAnswers& answers);

}  // namespace pelko::layout_fix
