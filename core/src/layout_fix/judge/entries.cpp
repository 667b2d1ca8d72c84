#include "json/entry.h"
#include "layout_fix/judge/judge.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_judge_question(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::layout_judge_question);
}

extern "C" char* pelko_layout_judge_parse(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::layout_judge_parse);
}

extern "C" char* pelko_typo_judge_question(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::typo_judge_question);
}

extern "C" char* pelko_typo_judge_recheck_question(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::typo_judge_recheck_question);
}

extern "C" char* pelko_typo_judge_parse(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::typo_judge_parse);
}
