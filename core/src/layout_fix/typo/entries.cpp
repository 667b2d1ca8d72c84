/*
 * Exposes the typo check as a C function over JSON.
 */
#include "json/entry.h"
#include "layout_fix/typo/check.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_typo(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::check_typo);
}
