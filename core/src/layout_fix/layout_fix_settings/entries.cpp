/*
 * C entry points for the layout-fix settings. Each one passes its request text, together with the
 * handler that does the work, to `json::answer_value` and returns the result; the rules for the
 * settings themselves are in those handlers.
 */
#include "json/entry.h"
#include "layout_fix/layout_fix_settings/settings.h"
#include "pelko_core.h"

extern "C" {

char* pelko_layout_fix_settings_default(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::settings_default);
}

char* pelko_layout_fix_settings_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::settings_decode);
}

char* pelko_layout_fix_settings_clamp(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::settings_clamp);
}

char* pelko_layout_fix_settings_encode(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::settings_encode);
}

char* pelko_layout_fix_never_word_trim(const char* request) {
  return pelko::json::answer_value(request, pelko::layout_fix::never_word_trim);
}

}
