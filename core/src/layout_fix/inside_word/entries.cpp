#include "json/entry.h"
#include "layout_fix/inside_word/inside_word.h"
#include "pelko_core.h"

extern "C" char* pelko_layout_fix_inside_word(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::fix_inside_word);
}
