/*
 * C entry points that pass the request text to json::answer_value along with the function that
 * works out the answer.
 */
#include "json/entry.h"
#include "layout_fix/word/ask.h"
#include "layout_fix/word/decide.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_candidates(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::word_candidates);
}

extern "C" char* pelko_layout_fix_decide(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::decide_word);
}
