#pragma once

#include <optional>
#include <string>

#include "json/value.h"
#include "layout_fix/history/history.h"
#include "layout_fix/word/word_rules.h"

namespace pelko::layout_fix {

// {"action": "replace", ...} with the inverse edit in "undo"; a look-back puts the earlier words in
// front of both texts.
json::Value replace_answer(const WordRuleState& state, const std::optional<LookBackResult>& look_back,
                           const std::string& replacement, const std::string& layout_id);

// The same edit with a null "switchTo" in the answer and in "undo": the layout stays.
json::Value text_edit_answer(const std::string& old_text, const std::string& new_text);

// The option's replacement, reaching back over the earlier words that share the mistake.
json::Value option_replace_answer(const WordRuleState& state, const WordOption& option);

// A replacement or layout switch drawn from the words around a Cyrillic word; none without one.
std::optional<json::Value> context_answer(const WordRuleState& state);

// 1 the host knows the option's reading, 0 it does not, 2 it was not asked.
int option_known_answer(const WordRuleState& state, const WordOption& option);

// The host corrects a short reading as a one-key slip, and no known conversion is clearly better.
bool typo_correction_preferred(const WordRuleState& state);

// Some checked reading is a word the host knows, or a technical word.
bool reading_known_or_technical(const WordRuleState& state);

}  // namespace pelko::layout_fix
