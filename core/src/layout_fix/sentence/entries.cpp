/*
 * Exposes the sentence decision to C callers, handing the request through answer_value to
 * decide_sentence together with the per-word rules.
 */
#include "json/entry.h"
#include "layout_fix/sentence/decision.h"
#include "layout_fix/word/ask.h"
#include "layout_fix/word/decide.h"
#include "pelko_core.h"

namespace {

pelko::json::Value decide_with_word_rules(const pelko::json::Value& request) {
  // Order matters: both functions share one type, so swapping them would still compile.
  return pelko::layout_fix::decide_sentence(request, {pelko::layout_fix::word_candidates, pelko::layout_fix::decide_word});
}

}  // namespace

extern "C" char* pelko_layout_fix_sentence(const char* request) {
  return pelko::json::answer_value(request, decide_with_word_rules);
}
