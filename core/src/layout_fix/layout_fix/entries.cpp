#include "json/entry.h"
#include "layout_fix/layout_fix/key_classes.h"
#include "layout_fix/layout_fix/partner.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_key_classes(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::key_classes_for_layouts);
}

extern "C" char* pelko_layout_fix_partner_layout(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::partner_layout);
}
