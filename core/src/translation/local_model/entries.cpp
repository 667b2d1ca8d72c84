/*
 * Holds the rules for the local model: how many minutes it is kept, when it counts as warm, and
 * which installed model is active. The minute limits offered to callers and those applied to their
 * values are the same constants, so the two cannot drift apart.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::local_model {
namespace {

using json::Keys;
using json::Value;

constexpr std::int64_t default_minutes = 15;
constexpr std::int64_t minimum_minutes = 2;
constexpr std::int64_t maximum_minutes = 30;

Value keep_choices_answer() {
  return {{"defaultMinutes", default_minutes}, {"maximumMinutes", maximum_minutes},
          {"minimumMinutes", minimum_minutes}, {"raiseMinIntervalSeconds", 120}};
}

Value keep_normalize_answer(const Value& request) {
  const auto minutes = json::Number{}.read(request);
  // A request that yields no number gets the default instead of a refusal.
  if (!minutes) return default_minutes;
  const double whole = std::floor(*minutes);
  // Clamped while still a double, since casting a value beyond the integer range is undefined. 2.9
  // gives 2, 1.5 is floored to 1 and raised to 2, and 45 gives 30.
  return static_cast<std::int64_t>(std::clamp(whole, double(minimum_minutes), double(maximum_minutes)));
}

Value is_warm_answer(const Value& request) {
  const auto warmth = json::Number{}.read(request);
  // Without a number the answer is false; 0.9 itself counts as warm.
  return warmth && *warmth >= 0.9;
}

// The user's choice stands alone: a chosen model that is gone is not replaced by another.
Value model_selection_answer(const Keys& keys) {
  const auto chosen = keys.optional<json::Text>("chosen");
  const auto listed = keys.required<json::LenientTextList>("installed");
  const std::unordered_set<std::string> installed(listed.begin(), listed.end());
  const auto order = keys.lenient<json::LenientTextList>("catalogOrder", {});
  // At most one of the two keys is filled: a choice, installed or not, rules out an automatic
  // assignment.
  if (chosen) return {{"active", installed.contains(*chosen) ? Value(*chosen) : Value()}, {"autoAssigned", nullptr}};
  // Catalog order decides, not the order of installation listing: catalog a, b, c with c and b
  // installed gives b. An empty catalog assigns nothing.
  const auto first = std::find_if(order.begin(), order.end(), [&](const std::string& id) { return installed.contains(id); });
  return {{"active", nullptr}, {"autoAssigned", first == order.end() ? Value() : Value(*first)}};
}

}  // namespace
}  // namespace pelko::local_model

extern "C" {

char* pelko_local_model_keep_choices(const char*) {
  return pelko::json::answer_constant(pelko::local_model::keep_choices_answer);
}

char* pelko_local_model_keep_normalize(const char* request) {
  return pelko::json::answer_value(request, pelko::local_model::keep_normalize_answer);
}

char* pelko_local_model_is_warm(const char* request) {
  return pelko::json::answer_value(request, pelko::local_model::is_warm_answer);
}

char* pelko_intelligence_model_selection(const char* request) {
  return pelko::json::answer_keys(request, pelko::local_model::model_selection_answer);
}

}
