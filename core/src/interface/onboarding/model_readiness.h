#pragma once

#include <optional>

#include "json/value.h"

namespace pelko::onboarding {

// The readiness stage of a model, in the order of `model_readiness_names`.
enum class ModelReadiness { downloading, opening, ready, unavailable };

inline constexpr std::string_view model_readiness_names[] = {"downloading", "opening", "ready", "unavailable"};

// Request kind (see json/keys.h): one of the stage texts, or an object whose one key is a stage
// text and whose value is null ({"ready": null}).
struct ModelReadinessKind {
  using type = ModelReadiness;
  std::optional<type> read(const json::Value& value) const;
};

}  // namespace pelko::onboarding
