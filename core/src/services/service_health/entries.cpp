/*
 * Serves the C entry points for the health of a service whose state lives with the caller.
 * Recording an outcome reads the state, lets record_outcome produce the next one and returns it
 * with a permission; the caller must send that state back next time. Asking for permission alone
 * reads the state but returns no new one.
 */
#include "json/entry.h"
#include "json/optional.h"
#include "pelko_core.h"
#include "services/service_health/health_record.h"

namespace pelko::service_health {
namespace {

using json::Keys;
using json::Value;

Value constants_answer() {
  Value outcomes = Value::array();
  // The names go out in enumerator order, the order on which reading an outcome back relies.
  for (const std::string_view name : outcome_names) outcomes.push_back(name);
  return {
      {"ladder", ladder},
      {"outcomes", std::move(outcomes)},
      {"patternTwoWindow", pattern_two_window_seconds},
      {"quietReset", quiet_reset_seconds},
  };
}

// Anything but an object reads as a fresh record; a mistyped field of an object refuses.
ServiceHealthRecord read_record(const Keys& keys) {
  const Value* state = keys.find("state");
  if (state == nullptr || !state->is_object()) return {};
  const Keys fields(*state);
  ServiceHealthRecord record;
  record.paused_until = fields.optional<json::Number>("pausedUntil");
  record.last_failure_at = fields.optional<json::Number>("lastFailureAt");
  record.step = fields.optional<json::Unsigned>("step", 0);
  // Read leniently, unlike the fields around it, with an empty list as the fallback.
  record.successful_subjects = fields.lenient<json::LenientTextList>("successfulSubjects", {});
  record.last_refusal_subject = fields.optional<json::Text>("lastRefusalSubject");
  record.last_refusal_at = fields.optional<json::Number>("lastRefusalAt");
  return record;
}

// Uses the key names that read_record looks up, because the caller hands this object back as
// "state"; renaming one here alone would lose that field.
Value write_record(const ServiceHealthRecord& record) {
  return {
      {"lastFailureAt", json::or_null(record.last_failure_at)},
      {"lastRefusalAt", json::or_null(record.last_refusal_at)},
      {"lastRefusalSubject", json::or_null(record.last_refusal_subject)},
      {"pausedUntil", json::or_null(record.paused_until)},
      {"step", record.step},
      {"successfulSubjects", record.successful_subjects},
  };
}

Value write_permission(const ServiceHealthRecord& record, double at) {
  const auto until = paused_until(record, at);
  // "until" is present only with "paused", so a caller must look at "kind" first.
  if (!until) return {{"kind", "go"}};
  return {{"kind", "paused"}, {"until", *until}};
}

Value record_answer(const Keys& keys) {
  const auto outcome = json::required_enumerator<Outcome>(keys, "outcome", outcome_names);
  const auto subject = keys.optional<json::Text>("subject");
  const double at = keys.required<json::Number>("at");
  const ServiceHealthRecord record = record_outcome(read_record(keys), outcome, subject, at);
  // The permission is taken from the updated record at the same moment, so a failure that starts a
  // pause is reported at once: a first crash at 1000 answers "paused" until 1120.
  return {{"permission", write_permission(record, at)}, {"state", write_record(record)}};
}

Value permission_answer(const Keys& keys) {
  const ServiceHealthRecord record = read_record(keys);
  return write_permission(record, keys.required<json::Number>("at"));
}

}  // namespace
}  // namespace pelko::service_health

extern "C" {

char* pelko_service_health_constants(const char*) {
  return pelko::json::answer_constant(pelko::service_health::constants_answer);
}

char* pelko_service_health_record(const char* request) {
  return pelko::json::answer_keys(request, pelko::service_health::record_answer);
}

char* pelko_service_health_permission(const char* request) {
  return pelko::json::answer_keys(request, pelko::service_health::permission_answer);
}

}
