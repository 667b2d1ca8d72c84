/*
 * Answers one readiness for a whole list of translation directions, leaving the merging to
 * readiness_of_directions.
 */
#include "json/entry.h"
#include "json/keys.h"
#include "pelko_core.h"
#include "translation/translation_language_readiness/readiness.h"

namespace pelko::translation_language_readiness {
namespace {

json::Value readiness_answer(const json::Value& request) {
  // The request itself is the list, not an object with keys; anything unreadable as records is
  // refused.
  const auto entries = json::Records{}.read(request);
  if (!entries) throw json::Refused{};
  return readiness_of_directions(*entries);
}

}  // namespace
}  // namespace pelko::translation_language_readiness

extern "C" char* pelko_translation_language_readiness(const char* request) {
  return pelko::json::answer_value(request, pelko::translation_language_readiness::readiness_answer);
}
