/*
 * Reads a readiness stage from either of its two JSON forms by looking its text up in
 * model_readiness_names.
 */
#include "interface/onboarding/model_readiness.h"

#include <algorithm>
#include <string>

namespace pelko::onboarding {
namespace {

std::optional<ModelReadiness> stage_named(const std::string& name) {
  const auto* found = std::find(std::begin(model_readiness_names), std::end(model_readiness_names), name);
  if (found == std::end(model_readiness_names)) return std::nullopt;
  // The position in the names becomes the enum value, so both must keep the same order: "ready" is
  // at index 2, the value of ModelReadiness::ready.
  return static_cast<ModelReadiness>(found - std::begin(model_readiness_names));
}

}  // namespace

std::optional<ModelReadiness> ModelReadinessKind::read(const json::Value& value) const {
  if (value.is_string()) return stage_named(value.get_ref<const std::string&>());
  if (value.is_object() && value.size() == 1 && value.begin().value().is_null()) return stage_named(value.begin().key());
  return std::nullopt;
}

}  // namespace pelko::onboarding
