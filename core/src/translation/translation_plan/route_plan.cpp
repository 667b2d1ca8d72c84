/*
 * Decides how one direction gets translated: by a single model, by two models through a bridge
 * language, or by the system. plan_route tries these in that order and takes the first that
 * applies, with the mode able to force or rule out the system. The steps look models up by pointer
 * into the catalogue, so it must not change while a plan is being made. Each plan has the same
 * three fields, whichever step made it.
 */
#include "translation/translation_plan/route_plan.h"

#include <algorithm>
#include <optional>

namespace pelko::translation_plan {
namespace {

using json::Value;

constexpr std::string_view apple_only = "appleOnly";
constexpr std::string_view local_only = "localOnly";
constexpr std::string_view system_unavailable_reason = "settings.translation.readiness.systemUnavailable";
constexpr std::string_view unsupported_reason = "settings.translation.readiness.unsupported";

Value plan(std::string_view kind, Value models = Value::array(), Value reason = nullptr) {
  return {{"kind", kind}, {"models", std::move(models)}, {"reason", std::move(reason)}};
}

// The first model of the catalogue that translates from → to.
const CatalogModel* first_serving(const std::vector<CatalogModel>& catalog, std::string_view from, std::string_view to) {
  // Each route is one way: a model with just the route en→de does not serve de→en.
  const auto found = std::find_if(catalog.begin(), catalog.end(), [&](const CatalogModel& model) {
    return std::any_of(model.routes.begin(), model.routes.end(),
                       [&](const Route& route) { return route.from == from && route.to == to; });
  });
  return found == catalog.end() ? nullptr : &*found;
}

// A model named in a plan is described by the first catalogue model of its identifier.
Value model_object(const std::vector<CatalogModel>& catalog, const std::string& id) {
  // The result is used without a check, so the id must belong to a model in this catalogue. The
  // callers take their ids from first_serving, which ensures that.
  const auto& model = *std::find_if(catalog.begin(), catalog.end(), [&](const CatalogModel& m) { return m.id == id; });
  Value routes = Value::array();
  for (const auto& route : model.routes) routes.push_back(route.from + "→" + route.to);
  return {{"bytes", model.bytes}, {"id", model.id}, {"routes", std::move(routes)}};
}

Value models_of(const PlanningFacts& facts, const std::vector<std::string>& ids) {
  Value models = Value::array();
  for (const auto& id : ids) models.push_back(model_object(facts.catalog, id));
  return models;
}

bool installed(const PlanningFacts& facts, const std::string& id) { return facts.installed.contains(id); }

std::optional<Value> pivot_plan(const PlanningFacts& facts, const Direction& direction) {
  // With the bridge at either end, one hop would lead from the bridge to itself, and the other
  // would be the direct route that plan_route has already looked for.
  if (direction.from == facts.bridge || direction.to == facts.bridge) return std::nullopt;
  const CatalogModel* first = first_serving(facts.catalog, direction.from, facts.bridge);
  const CatalogModel* second = first_serving(facts.catalog, facts.bridge, direction.to);
  if (first == nullptr || second == nullptr) return std::nullopt;
  if (installed(facts, first->id) && installed(facts, second->id)) {
    // A ready pivot lists one model per hop, in the order of use, so a model that serves both hops
    // appears twice.
    return plan("pivot", models_of(facts, {first->id, second->id}));
  }
  std::vector<std::string> missing;
  for (const CatalogModel* hop : {first, second}) {
    // Only what is still to be downloaded is listed, and once each: if the first hop's model is
    // installed, the plan names the second alone; if one absent model serves both hops, it is
    // named once.
    if (!installed(facts, hop->id) && std::find(missing.begin(), missing.end(), hop->id) == missing.end()) {
      missing.push_back(hop->id);
    }
  }
  return plan("needs", models_of(facts, missing));
}

}  // namespace

Value system_plan(std::string_view system_readiness) {
  if (system_readiness == "ready") return plan("system");
  if (system_readiness == "unavailable") return plan("unavailable", Value::array(), system_unavailable_reason);
  // Any other readiness text, an empty one included, counts as not checked rather than as an
  // error.
  return plan("notChecked");
}

bool any_route(const std::vector<CatalogModel>& catalog) {
  // Models without routes do not count, so a catalogue full of them is treated like an empty one.
  return std::any_of(catalog.begin(), catalog.end(), [](const CatalogModel& model) { return !model.routes.empty(); });
}

Value unknown_plan() { return plan("unknown"); }

// The catalogue's order is its preference: the first model that serves a direction or a hop is
// the one planned, even when a later one that serves it too is installed.
Value plan_route(const PlanningFacts& facts, const Direction& direction) {
  if (facts.mode == apple_only) return system_plan(direction.system_readiness);
  if (!any_route(facts.catalog)) return unknown_plan();
  if (const CatalogModel* direct = first_serving(facts.catalog, direction.from, direction.to)) {
    // A direct model that is not installed still wins over a pivot whose two models are: the plan
    // is then "needs" with that one model.
    return plan(installed(facts, direct->id) ? "direct" : "needs", models_of(facts, {direct->id}));
  }
  if (auto pivot = pivot_plan(facts, direction)) return std::move(*pivot);
  // Without this, a local-only request would fall through to the system plan below.
  if (facts.mode == local_only) return plan("unavailable", Value::array(), unsupported_reason);
  return system_plan(direction.system_readiness);
}

std::vector<CatalogModel> read_catalog(const json::Keys& keys) {
  std::vector<CatalogModel> catalog;
  const auto* value = keys.find("catalog");
  // An absent or null catalogue reads as empty, which plan_route answers with "unknown" unless the
  // mode is "appleOnly".
  if (value == nullptr || value->is_null()) return catalog;
  for (const auto& element : json::Keys(*value).required<json::Records>("models")) {
    const json::Keys model(element);
    CatalogModel read{model.required<json::Text>("id"), {}, model.required<json::Signed>("bytes")};
    for (const auto& route_value : model.required<json::Records>("routes")) {
      const json::Keys route(route_value);
      read.routes.push_back({route.required<json::Text>("from"), route.required<json::Text>("to")});
    }
    catalog.push_back(std::move(read));
  }
  return catalog;
}

}  // namespace pelko::translation_plan
