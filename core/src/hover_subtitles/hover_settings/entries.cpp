/*
 * Offers the hover settings functions as C entry points. Each one hands a settings function to a
 * json answer helper, so the rules for the values live in settings.cpp and none are added here.
 * The default and limits entries ignore their argument, as their answers do not depend on a
 * request.
 */
#include "hover_subtitles/hover_settings/settings.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::hover_settings {
namespace {

using json::Value;

Value limits_answer() { return {{"maximumSettle", maximum_settle}, {"minimumSettle", minimum_settle}}; }

}  // namespace
}  // namespace pelko::hover_settings

extern "C" {

char* pelko_hover_settings_default(const char*) {
  return pelko::json::answer_constant(pelko::hover_settings::default_hover_settings);
}

char* pelko_hover_settings_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::hover_settings::decode_hover_settings);
}

char* pelko_hover_settings_clamp(const char* request) {
  return pelko::json::answer_value(request, pelko::hover_settings::clamp_hover_settings);
}

char* pelko_hover_settings_encode(const char* request) {
  return pelko::json::answer_value(request, pelko::hover_settings::canonical_settings);
}

// Uses the same function as the hover settings encoder: the value only has to be an object, and no
// translation style field is looked at.
char* pelko_translation_style_encode(const char* request) {
  return pelko::json::answer_value(request, pelko::hover_settings::canonical_settings);
}

char* pelko_hover_settings_limits(const char*) {
  return pelko::json::answer_constant(pelko::hover_settings::limits_answer);
}

}
