#pragma once

#include "json/value.h"

namespace pelko::layout_fix {

// The per-word road the sentence decision consults for each word: the candidate search, whose
// "check" the host must answer, and the per-word decision. Both take a word request object and refuse
// (throw) what they cannot read.
struct WordRules {
  json::Value (*candidates)(const json::Value& word_request);
  json::Value (*decide)(const json::Value& word_request);
};

// Judges the last sentence before the caret: keep, readMore, check, askJudge, switchLayout or replace.
// Refuses a request that does not read and any failure of the rules it runs.
json::Value decide_sentence(const json::Value& request, const WordRules& rules);

}  // namespace pelko::layout_fix
