#pragma once

#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::term_judge_model {

// Which model judges doubtful term fixes, and where its one weights file comes from.
json::Value model_manifest();

// The time budget of all judge questions of one dictation and the length of one answer.
json::Value judge_limits();

struct JudgePrompt {
  std::string instruction;
  std::string question;
};

// Whether `word` in `phrase` means the technical term `term`, asked in Russian.
JudgePrompt judge_prompt(std::string_view word, std::string_view term, std::string_view phrase);

// Agreement is an answer that begins with "да", whatever its case; anything else leaves the fix
// as heard.
bool judge_agrees(std::string_view answer);

}  // namespace pelko::term_judge_model
