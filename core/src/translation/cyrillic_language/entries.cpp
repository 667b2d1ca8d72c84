#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"
#include "translation/cyrillic_language/decisive.h"

namespace pelko::cyrillic_language {
namespace {

using json::Keys;
using json::Value;

Value decisive_language_answer(const Keys& keys) {
  return {{"language", json::or_null(decisive_cyrillic_language(keys.required<json::Text>("text")))}};
}

// A Ukrainian answer to an input that was not Ukrainian is a switch; a Russian answer is one only
// when the input was Ukrainian.
Value language_switched_answer(const Keys& keys) {
  const auto input = decisive_cyrillic_language(keys.required<json::Text>("input"));
  const auto output = decisive_cyrillic_language(keys.required<json::Text>("output"));
  const bool switched = (output == "uk" && input != "uk") || (output == "ru" && input == "uk");
  return {{"switched", switched}};
}

}  // namespace
}  // namespace pelko::cyrillic_language

extern "C" {

char* pelko_cyrillic_decisive_language(const char* request) {
  return pelko::json::answer_keys(request, pelko::cyrillic_language::decisive_language_answer);
}

char* pelko_cyrillic_language_switched(const char* request) {
  return pelko::json::answer_keys(request, pelko::cyrillic_language::language_switched_answer);
}

}
