#include "json/entry.h"
#include "layout_fix/convert/convert.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_convert(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::convert_text);
}
