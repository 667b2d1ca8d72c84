#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "layout_fix/typo/screened_word.h"

namespace pelko::layout_fix {

// The typo decider's answers.

// {"action":"keep"}, with the reason as "why" only when the request asks for explanations.
json::Value typo_keep_answer(bool explain, std::string_view why);

json::Value typo_ask_answer(std::string word, std::uint8_t language, const std::vector<std::string>& variants);

json::Value typo_score_answer(const std::vector<std::string>& candidates, std::string left);

// Deletes the typed word with its boundary and types the trimmed-off edges around `chosen` again.
json::Value typo_replace_answer(const ScreenedWord& word, std::string_view chosen,
                                const std::vector<std::string>& alternatives);

// The keep of a scorer that has nothing but the typed word to weigh, listing the first `count` guesses.
json::Value model_keep_answer(bool explain, std::size_t count, const std::optional<std::vector<std::string>>& guesses);

// Texts in brackets, each quoted with backslash escapes, separated by ", ": the form the reason
// texts list words in.
std::string quoted_text_list(const std::vector<std::string>& texts, std::size_t count);


}  // namespace pelko::layout_fix
