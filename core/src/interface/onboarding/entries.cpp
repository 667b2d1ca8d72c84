/*
 * Offers the onboarding wizard's rules as exported functions that answer through the json entry
 * helpers. An answer function reads the keys it needs, calls the rules for steps, answers or
 * readiness, and builds an object from the outcome. Nothing is remembered between calls: the saved
 * step, the resource states and the time waited arrive with the request. The "stage" text of the
 * try-out readiness answer can be sent on to the dictionaries gate and the exit choice, since all
 * three use model_readiness_names.
 */
#include <string>
#include <vector>

#include "interface/onboarding/model_readiness.h"
#include "interface/onboarding/steps.h"
#include "interface/onboarding/tryout_readiness.h"
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"
#include "translation/languages/language_codes.h"

namespace pelko::onboarding {
namespace {

using json::Keys;
using json::Value;

// Shared with the permission rows, which turn to "needsRestart" after as long.
constexpr double restart_suspicion_seconds = 10.0;
// Language dictionaries may keep the wizard waiting this long, no longer.
constexpr double longest_dictionaries_wait_seconds = 600;

Value constants_answer() {
  Value questions = Value::array();
  for (const auto& question : about_questions()) {
    questions.push_back({{"key", question.key},
                         {"multiple", question.multiple},
                         {"options", languages::texts_to_json_array(question.options)}});
  }
  return {{"aboutQuestions", std::move(questions)},
          {"restartSuspicionSeconds", restart_suspicion_seconds},
          {"steps", languages::texts_to_json_array(steps)},
          {"tourPages", languages::texts_to_json_array(tour_pages)},
          {"tryoutResources", languages::texts_to_json_array(tryout_resources)},
          {"unskippable", languages::texts_to_json_array(unskippable_steps)}};
}

Value progress_answer(const Keys& keys) {
  const Progress step = progress(keys.optional<json::Text>("rawCurrentStep"));
  return {{"current", step.current}, {"isSkippable", step.is_skippable}, {"next", json::or_null(step.next)}};
}

Value about_answers_answer(const Keys& keys) { return {{"answers", about_answers(keys)}}; }

Value dictionaries_gate_answer(const Keys& keys) {
  const auto stage = keys.required<ModelReadinessKind>("stage");
  // Read before the stage is judged, so the waiting time is required even when the stage alone
  // would decide.
  const double waited = keys.required<json::Number>("secondsWaited");
  // Any stage other than downloading starts at once, unavailable included; a download still holds
  // the start at 599 seconds and no longer at 600.
  return {{"start", stage != ModelReadiness::downloading || waited >= longest_dictionaries_wait_seconds}};
}

// The resources named by the request; anything but an array names the try-out's own.
std::vector<std::string> requested_resources(const Keys& keys) {
  const Value* resources = keys.find("resources");
  // An empty array is kept as the caller's choice and does not bring in the defaults; with no
  // resources to wait for, the readiness comes out as ready.
  if (resources == nullptr || !resources->is_array()) return {tryout_resources.begin(), tryout_resources.end()};
  auto ids = json::TextList{}.read(*resources);
  // An array that does not read as a list of texts is refused, because falling back to the
  // defaults would report on resources the caller did not ask for.
  if (!ids) throw json::Refused{};
  return std::move(*ids);
}

Value tryout_readiness_answer(const Keys& keys) {
  const Value* states = keys.find("states");
  // tryout_readiness looks ids up as keys of the states, so they must be known to be an object
  // before the call.
  if (states == nullptr || !states->is_object()) throw json::Refused{};
  const TryoutReadiness readiness = tryout_readiness(requested_resources(keys), *states);
  const std::string_view stage = json::name_of(model_readiness_names, readiness.stage);
  // Both unfinished stages share the kind "downloading", and "stage" tells them apart; progress is
  // null while opening. The settled stages use their own name as the kind and carry no progress
  // key.
  switch (readiness.stage) {
    case ModelReadiness::downloading:
    case ModelReadiness::opening:
      return {{"kind", "downloading"}, {"progress", json::or_null(readiness.progress)}, {"stage", stage}};
    case ModelReadiness::ready:
    case ModelReadiness::unavailable:
      break;
  }
  return {{"kind", stage}, {"stage", stage}};
}

Value tryout_exit_choice_answer(const Keys& keys) {
  const auto stage = keys.required<ModelReadinessKind>("stage");
  // Required for each stage, although it changes the choice only when the stage is ready.
  const bool warming = keys.required<json::Truth>("dictationWarmingUp");
  return {{"choice", tryout_exit_choice(stage, warming)}};
}

}  // namespace
}  // namespace pelko::onboarding

extern "C" {

char* pelko_onboarding_constants(const char*) {
  return pelko::json::answer_constant(pelko::onboarding::constants_answer);
}

char* pelko_onboarding_progress(const char* request) {
  return pelko::json::answer_keys(request, pelko::onboarding::progress_answer);
}

char* pelko_onboarding_about_answers(const char* request) {
  return pelko::json::answer_keys(request, pelko::onboarding::about_answers_answer);
}

char* pelko_onboarding_dictionaries_gate(const char* request) {
  return pelko::json::answer_keys(request, pelko::onboarding::dictionaries_gate_answer);
}

char* pelko_tryout_readiness(const char* request) {
  return pelko::json::answer_keys(request, pelko::onboarding::tryout_readiness_answer);
}

char* pelko_tryout_exit_choice(const char* request) {
  return pelko::json::answer_keys(request, pelko::onboarding::tryout_exit_choice_answer);
}

}
