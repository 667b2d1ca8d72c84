#pragma once

#include <optional>
#include <vector>

#include "json/value.h"
#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// Asks the host about a long unknown last word that falls clearly into two frequent words.
void split_rule_checks(const SentenceState& state, const std::vector<WordSpan>& spans, json::Value& checks);

// The last word with a space put in, once the host has said it does not know the glued word.
std::optional<SentenceEdit> split_rule_apply(const SentenceState& state, const std::vector<WordSpan>& spans,
                                             const LetterPeriods& letter_periods);

}  // namespace pelko::layout_fix
