#include "json/entry.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::phrase_language {
namespace {

using json::Keys;
using json::Value;

// The system's language is ticked beside English when it is one the program knows.
Value preselected_languages_answer(const Keys& keys) {
  const auto system = keys.optional<json::Text>("systemLanguageCode");
  if (system && *system != "en" && languages::is_supported_language(*system)) return Value::array({*system, "en"});
  return Value::array({"en"});
}

}  // namespace
}  // namespace pelko::phrase_language

extern "C" char* pelko_onboarding_preselected_languages(const char* request) {
  return pelko::json::answer_keys(request, pelko::phrase_language::preselected_languages_answer);
}
