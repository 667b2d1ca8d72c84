/*
 * Exposes the settings record through C entry points: its defaults, the offered choices, and the
 * decode, clamp and encode steps. Decode and clamp both build a full record and write it out
 * through settings_to_json, so their answers have the same keys.
 */
#include "dictation/dictation_settings/settings.h"
#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::dictation_settings {
namespace {

using json::Keys;
using json::Value;

Value default_answer() { return settings_to_json(default_settings()); }
Value decode_answer(const Keys& keys) { return settings_to_json(decode_settings(keys)); }
Value clamp_answer(const Keys& keys) { return settings_to_json(clamp_settings(keys)); }
// Takes the whole value, not single keys, because keys the record does not know must come back in
// the answer.
Value encode_answer(const Value& request) { return encode_settings(request); }

}  // namespace
}  // namespace pelko::dictation_settings

extern "C" {

char* pelko_dictation_settings_default(const char*) {
  return pelko::json::answer_constant(pelko::dictation_settings::default_answer);
}

char* pelko_dictation_settings_choices(const char*) {
  return pelko::json::answer_constant(pelko::dictation_settings::settings_choices);
}

char* pelko_dictation_settings_decode(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_settings::decode_answer);
}

char* pelko_dictation_settings_clamp(const char* request) {
  return pelko::json::answer_keys(request, pelko::dictation_settings::clamp_answer);
}

char* pelko_dictation_settings_encode(const char* request) {
  return pelko::json::answer_value(request, pelko::dictation_settings::encode_answer);
}

}
