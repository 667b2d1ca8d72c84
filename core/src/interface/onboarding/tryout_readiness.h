#pragma once

#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "interface/onboarding/model_readiness.h"
#include "json/value.h"

namespace pelko::onboarding {

struct TryoutReadiness {
  ModelReadiness stage;
  // How far the slowest download is, when one is under way and says so.
  std::optional<double> progress;
};

// Folds the states of the resources ("states": id → {"kind", "progress"}) into one readiness: an
// unavailable resource outweighs everything, a pending one outweighs one being opened, and that
// outweighs ready. A resource without a usable state counts as being checked.
TryoutReadiness tryout_readiness(const std::vector<std::string>& resources, const json::Value& states);

// How the try-out stood when the user left its step.
std::string_view tryout_exit_choice(ModelReadiness stage, bool dictation_warming_up);

}  // namespace pelko::onboarding
