/*
 * Exposes the translation style functions and preset lists as C functions speaking JSON. Requests
 * that carry data go through json::answer_value, which hands the whole parsed value to the reader,
 * while the fixed answers come from json::answer_constant and leave their argument unread. The
 * rules for styles live in style.h and its implementation; only the request for default targets is
 * checked here.
 */
#include "json/entry.h"
#include "json/keys.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"
#include "translation/translation_style/style.h"

namespace pelko::translation_style {
namespace {

using json::Value;

Value default_answer() { return translation_style_default_value(); }

Value default_targets_answer(const Value& request) {
  // The request is a bare JSON text such as "en", not an object with keys, so a value of another
  // kind is refused here.
  const auto language = json::Text{}.read(request);
  if (!language) throw json::Refused{};
  return translation_style_default_targets_for(*language);
}

Value presets_answer() { return languages::texts_to_json_array(presets); }
Value visible_presets_answer() { return languages::texts_to_json_array(visible_presets); }

}  // namespace
}  // namespace pelko::translation_style

extern "C" {

char* pelko_translation_style_default(const char*) {
  return pelko::json::answer_constant(pelko::translation_style::default_answer);
}

char* pelko_translation_style_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::translation_style::translation_style_decode_value);
}

char* pelko_translation_style_normalize(const char* request) {
  return pelko::json::answer_value(request, pelko::translation_style::translation_style_normalize_value);
}

char* pelko_translation_style_default_targets(const char* request) {
  return pelko::json::answer_value(request, pelko::translation_style::default_targets_answer);
}

char* pelko_translation_style_presets(const char*) {
  return pelko::json::answer_constant(pelko::translation_style::presets_answer);
}

char* pelko_translation_style_visible_presets(const char*) {
  return pelko::json::answer_constant(pelko::translation_style::visible_presets_answer);
}

}
