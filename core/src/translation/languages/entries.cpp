/*
 * Exposes the language lists and the short badge as JSON answers. The list functions ignore their
 * argument and answer with a constant, while the badge function reads its request.
 */
#include "json/entry.h"
#include "translation/languages/language_codes.h"
#include "pelko_core.h"

namespace pelko::languages {
namespace {

using json::Keys;
using json::Value;

// Each list goes out in the order of its array, so reordering an array changes what callers
// receive. The lists are separate constants: a language added to one does not appear in the
// others.
Value canonical_order_answer() { return texts_to_json_array(canonical_order); }
Value source_languages_answer() { return texts_to_json_array(supported_source_languages); }
Value parakeet_languages_answer() { return texts_to_json_array(parakeet_languages); }
Value proven_languages_answer() { return texts_to_json_array(proven_windows_languages); }

Value short_code_answer(const Keys& keys) {
  const auto language = keys.optional<json::Text>("language");
  // An absent language is read as the empty text, which gets the em dash like any other unknown
  // code.
  return {{"short", short_code(language.value_or(""))}};
}

}  // namespace
}  // namespace pelko::languages

extern "C" {

char* pelko_translation_target_canonical_order(const char*) {
  return pelko::json::answer_constant(pelko::languages::canonical_order_answer);
}

char* pelko_supported_source_languages(const char*) {
  return pelko::json::answer_constant(pelko::languages::source_languages_answer);
}

char* pelko_supported_parakeet_languages(const char*) {
  return pelko::json::answer_constant(pelko::languages::parakeet_languages_answer);
}

char* pelko_proven_windows_languages(const char*) {
  return pelko::json::answer_constant(pelko::languages::proven_languages_answer);
}

char* pelko_language_short_code(const char* request) {
  return pelko::json::answer_keys(request, pelko::languages::short_code_answer);
}

}
