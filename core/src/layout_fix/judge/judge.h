#pragma once

#include "json/value.h"

namespace pelko::layout_fix {

// The A/B question on two readings of a typed word, and the reading of the model's reply.
json::Value layout_judge_question(const json::Value& request);
json::Value layout_judge_parse(const json::Value& request);

// The lettered typo questions and the reading of their reply.
json::Value typo_judge_question(const json::Value& request);
json::Value typo_judge_recheck_question(const json::Value& request);
json::Value typo_judge_parse(const json::Value& request);

}  // namespace pelko::layout_fix
