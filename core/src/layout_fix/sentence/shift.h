#pragma once

#include <optional>
#include <vector>

#include "json/value.h"
#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// Asks the host about the last two words when moving the space between them by one or two letters
// gives two frequent words.
void shift_rule_checks(const SentenceState& state, const std::vector<WordSpan>& spans, json::Value& checks);

// The last two words with the space moved, once the host has said it does not know them as typed.
std::optional<SentenceEdit> shift_rule_apply(const SentenceState& state, const std::vector<WordSpan>& spans,
                                             const LetterPeriods& letter_periods);

}  // namespace pelko::layout_fix
