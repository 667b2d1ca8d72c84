/*
 * Exposes abbreviation_check to C callers, with json::answer_value handling the request text and
 * answer.
 */
#include "json/entry.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_abbreviation_check(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::abbreviation_check);
}
