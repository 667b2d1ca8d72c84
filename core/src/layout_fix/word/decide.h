#pragma once

#include "json/value.h"
#include "layout_fix/word/word_rules.h"

namespace pelko::layout_fix {

// The answer to one finished word: keep, replace, switch the layout or ask the judge.
json::Value decide_word(const json::Value& request);

// At the head of a sentence, an English word cut before a trailing "!", "," or "?" that reads as a
// common word of the other script.
bool punctuation_cut_option_ok(const WordRuleState& state, const WordOption& option);

// The typed word is unknown and a conversion of it is a near miss the suggestion search repaired.
std::optional<json::Value> correction_answer(const WordRuleState& state);

// The option of the preferred Cyrillic layout with the same cut, when the host confirms it as well.
const WordOption* preferred_alternative(const WordRuleState& state, const std::string& preferred_id,
                                        const WordOption& chosen);

}  // namespace pelko::layout_fix
