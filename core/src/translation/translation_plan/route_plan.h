#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::translation_plan {

struct Route {
  std::string from;
  std::string to;
};

// A model the catalogue knows of; earlier models of the catalogue win.
struct CatalogModel {
  std::string id;
  std::vector<Route> routes;
  std::int64_t bytes;  // passed on, never interpreted
};

// Everything a plan depends on besides the direction. Texts are compared byte for byte.
struct PlanningFacts {
  std::string mode;  // "appleOnly", "localOnly", or anything else for local first
  std::vector<CatalogModel> catalog;
  std::unordered_set<std::string> installed;
  std::string bridge;
};

struct Direction {
  std::string from;
  std::string to;
  std::string system_readiness;  // "ready", "unavailable", or anything else for undetermined
};

// The route plan of one direction: {"kind", "models", "reason"}.
json::Value plan_route(const PlanningFacts& facts, const Direction& direction);

// The plan when only the system translator may serve, and the test that ends planning early.
json::Value system_plan(std::string_view system_readiness);
bool any_route(const std::vector<CatalogModel>& catalog);
json::Value unknown_plan();

// "catalog": absent or null is empty; otherwise an object with a "models" array of models.
std::vector<CatalogModel> read_catalog(const json::Keys& keys);

}  // namespace pelko::translation_plan
