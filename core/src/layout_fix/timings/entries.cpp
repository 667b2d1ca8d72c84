/*
 * Exposes two C entry points that hand a JSON request to answer_value; the timings one ignores
 * what the request holds.
 */
#include "json/entry.h"
#include "layout_fix/timings/timings.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_timings(const char* request) {
  return pelko::json::answer_value(request, [](const pelko::json::Value&) { return pelko::layout_fix::timings(); });
}

extern "C" char* pelko_layout_fix_other_switcher_match(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::other_switcher_match);
}
