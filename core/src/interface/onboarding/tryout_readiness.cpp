/*
 * Reduces the states of several resources to one stage and maps a stage to an exit choice. The
 * loop only records what it meets, and the order of the checks after it sets the precedence of
 * pending over opening. A resource that counts as unavailable ends the loop at once.
 */
#include "interface/onboarding/tryout_readiness.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelko::onboarding {
namespace {

// The view refers to a literal or to text inside the state, so it must not outlive the states.
std::string_view kind_of(const json::Value& state) {
  if (!state.is_object()) return "checking";
  const auto kind = state.find("kind");
  return kind != state.end() && kind->is_string() ? std::string_view(kind->get_ref<const std::string&>())
                                                  : std::string_view("checking");
}

}  // namespace

TryoutReadiness tryout_readiness(const std::vector<std::string>& resources, const json::Value& states) {
  bool pending = false;
  bool opening = false;
  std::optional<double> slowest;
  for (const auto& id : resources) {
    const auto found = states.find(id);
    const json::Value* state = found != states.end() ? &*found : nullptr;
    const std::string_view kind = state != nullptr ? kind_of(*state) : "checking";
    if (kind == "ready") continue;
    if (kind == "queued" || kind == "checking") {
      pending = true;
    } else if (kind == "downloading") {
      pending = true;
      // The state is a present object here, since the kind "downloading" can only have been read
      // from one.
      const auto progress = state->find("progress");
      if (progress != state->end() && progress->is_number()) {
        const double value = progress->get<double>();
        // Downloads at 0.8 and 0.3 give 0.3; one that reports no number leaves the value as it
        // was.
        slowest = slowest ? std::min(*slowest, value) : value;
      }
    } else if (kind == "opening") {
      opening = true;
    } else {
      // A kind not named above also counts as unavailable, and any progress collected so far is
      // dropped.
      return {ModelReadiness::unavailable, std::nullopt};
    }
  }
  if (pending) return {ModelReadiness::downloading, slowest};
  if (opening) return {ModelReadiness::opening, std::nullopt};
  return {ModelReadiness::ready, std::nullopt};
}

std::string_view tryout_exit_choice(ModelReadiness stage, bool dictation_warming_up) {
  switch (stage) {
    case ModelReadiness::downloading:
      return "downloading";
    case ModelReadiness::opening:
      return "warming";
    case ModelReadiness::ready:
      return dictation_warming_up ? "warming" : "ready";
    case ModelReadiness::unavailable:
      break;
  }
  return "unavailable";
}

}  // namespace pelko::onboarding
