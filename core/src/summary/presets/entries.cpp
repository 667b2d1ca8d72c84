/*
 * Three C entry points answer for a preset's format, a detail level and the engine choice, each
 * reading its keys and passing them to the preset functions.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "summary/presets/presets.h"

namespace pelko::summary {
namespace {

using json::Keys;
using json::Value;

Value format_answer(const Keys& keys) { return summary_format(keys.required<json::Text>("preset")); }

Value detail_answer(const Keys& keys) {
  // The level is normalised once and used for all three fields, so an unknown level such as "long"
  // answers "normal" together with that level's multiplier and guidance.
  const std::string level(known_detail(keys.lenient<json::Text>("level", "normal")));
  const auto language = keys.lenient<json::Text>("language", "en");
  return {{"level", level},
          {"outputBudgetMultiplier", output_budget_multiplier(level)},
          {"promptGuidance", prompt_guidance(level, language)}};
}

Value engine_choice_answer(const Keys& keys) {
  // isAppleAvailable has to be in the request, whereas a missing mode counts as "localOnly".
  return engine_choice(keys.lenient<json::Text>("mode", "localOnly"), keys.required<json::Truth>("isAppleAvailable"));
}

}  // namespace
}  // namespace pelko::summary

extern "C" {

char* pelko_summary_format(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::format_answer);
}

char* pelko_summary_detail(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::detail_answer);
}

char* pelko_summary_engine_choice(const char* request) {
  return pelko::json::answer_keys(request, pelko::summary::engine_choice_answer);
}

}
