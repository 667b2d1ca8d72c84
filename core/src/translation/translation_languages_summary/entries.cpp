/*
 * Reads the request for the languages summary and hands it on, either to direction_pairs for the
 * directions to plan or to languages_summary for the full result.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "translation/translation_languages_summary/summary.h"

namespace pelko::translation_languages_summary {
namespace {

using json::Keys;
using json::Value;

// The action "directions" asks only which directions to plan; anything else asks for the summary.
Value summary_answer(const Keys& keys) {
  const auto chosen = selection_of(keys.find("languages"));
  // This answer comes before "directions" is required, so a caller can ask for the pairs before it
  // has any entries.
  if (keys.lenient<json::Text>("action", "") == "directions") return {{"directions", direction_pairs(chosen)}};
  const Value* directions = keys.find("directions");
  if (directions == nullptr || !directions->is_array()) throw json::Refused{};
  // The facts hold a view of the request's array, not a copy, so the request must outlive the
  // summary.
  SummaryFacts facts{directions->get_ref<const Value::array_t&>(), keys.lenient<json::Truth>("catalogIsComplete", true),
                     keys.lenient<json::Text>("mode", "automatic") == "appleOnly"};
  return languages_summary(chosen, facts);
}

}  // namespace
}  // namespace pelko::translation_languages_summary

extern "C" char* pelko_translation_languages_summary(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_languages_summary::summary_answer);
}
