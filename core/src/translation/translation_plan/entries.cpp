/*
 * Reads planning requests and answers with one route plan or a list of them. The single form stops
 * reading as soon as the mode or the catalogue settles the answer; the list form reads everything
 * first and then calls plan_route for each direction against the same facts.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "translation/translation_plan/route_plan.h"

namespace pelko::translation_plan {
namespace {

using json::Keys;
using json::Value;

std::unordered_set<std::string> read_installed(const Keys& keys) {
  const auto ids = keys.required<json::TextList>("installed");
  return {ids.begin(), ids.end()};
}

// Reads only as far as the plan needs: the system plan needs no catalogue, the unknown plan no
// direction.
Value route_plan_answer(const Keys& keys) {
  PlanningFacts facts;
  facts.mode = keys.required<json::Text>("mode");
  Direction direction;
  direction.system_readiness = keys.required<json::Text>("systemReadiness");
  // The mode is settled before the catalogue is read, so such a request may leave out the
  // catalogue, the installed models and the direction.
  if (facts.mode == "appleOnly") return system_plan(direction.system_readiness);
  facts.catalog = read_catalog(keys);
  if (!any_route(facts.catalog)) return unknown_plan();
  facts.installed = read_installed(keys);
  direction.from = keys.required<json::Text>("from");
  direction.to = keys.required<json::Text>("to");
  facts.bridge = keys.required<json::Text>("bridge");
  return plan_route(facts, direction);
}

Value route_plans_answer(const Keys& keys) {
  PlanningFacts facts;
  facts.mode = keys.required<json::Text>("mode");
  // Unlike the single form, this one requires the bridge and the installed list in every mode,
  // "appleOnly" included.
  facts.bridge = keys.required<json::Text>("bridge");
  std::vector<Direction> directions;
  for (const auto& element : keys.required<json::Records>("directions")) {
    const Keys direction(element);
    directions.push_back({direction.required<json::Text>("from"), direction.required<json::Text>("to"),
                          direction.required<json::Text>("systemReadiness")});
  }
  facts.catalog = read_catalog(keys);
  facts.installed = read_installed(keys);
  Value plans = Value::array();
  // Plans come out in the order of the directions, with repeats kept, so a caller can match them
  // by position.
  for (const auto& direction : directions) plans.push_back(plan_route(facts, direction));
  return {{"plans", std::move(plans)}};
}

}  // namespace
}  // namespace pelko::translation_plan

extern "C" {

char* pelko_translation_route_plan(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_plan::route_plan_answer);
}

char* pelko_translation_route_plans(const char* request) {
  return pelko::json::answer_keys(request, pelko::translation_plan::route_plans_answer);
}

}
