#include "json/entry.h"
#include "layout_fix/typo_recheck/typo_recheck.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_typo_recheck(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::recheck_typo_fixes);
}
