/*
 * Turns outcomes of using a service into pauses that grow with repeated failures. A crash or
 * time-out pauses at once, while a refusal needs support from an earlier success or from a recent
 * refusal of another subject. The caller keeps the record and passes it in with each outcome.
 */
#include "services/service_health/health_record.h"

#include <algorithm>

namespace pelko::service_health {
namespace {

// The pause is measured from the failure itself and replaces any earlier one.
void pause(ServiceHealthRecord& record, double at) {
  // The cap keeps the index inside the ladder whatever step the caller stored: step 0 pauses 120
  // seconds and becomes 1, step 7 pauses 1500 and becomes 3.
  const std::uint64_t rung = std::min<std::uint64_t>(record.step, ladder.size() - 1);
  record.paused_until = at + ladder[rung];
  record.step = rung + 1;
}

bool has_succeeded(const ServiceHealthRecord& record, const std::string& subject) {
  return std::find(record.successful_subjects.begin(), record.successful_subjects.end(), subject) !=
         record.successful_subjects.end();
}

void forget_refusal(ServiceHealthRecord& record) {
  record.last_refusal_subject.reset();
  record.last_refusal_at.reset();
}

void record_refusal(ServiceHealthRecord& record, const std::optional<std::string>& subject, double at) {
  if (!subject) return;
  if (has_succeeded(record, *subject)) {
    // What has worked before is refused now: the service itself is failing.
    pause(record, at);
  } else if (record.last_refusal_subject && record.last_refusal_at && *subject != *record.last_refusal_subject &&
             at - *record.last_refusal_at <= pattern_two_window_seconds) {
    pause(record, at);
    forget_refusal(record);
  } else {
    // Kept as the possible first half of a pair: "a" refused at 100 and "b" at 108 pause, but "b"
    // at 111 merely replaces "a".
    record.last_refusal_subject = *subject;
    record.last_refusal_at = at;
  }
}

}  // namespace

ServiceHealthRecord record_outcome(ServiceHealthRecord record, Outcome outcome,
                                   const std::optional<std::string>& subject, double at) {
  // Must run before the switch, which may overwrite last_failure_at with the present moment and
  // hide the quiet stretch.
  if (record.last_failure_at && at - *record.last_failure_at >= quiet_reset_seconds) {
    record.step = 0;
    record.paused_until.reset();
    record.last_failure_at.reset();
  }
  if (outcome != Outcome::refused) forget_refusal(record);
  switch (outcome) {
    case Outcome::ok:
      if (subject && !has_succeeded(record, *subject)) record.successful_subjects.push_back(*subject);
      break;
    case Outcome::missing:
    case Outcome::not_for_this_mac:
    case Outcome::permanently_refused:
      break;
    case Outcome::crashed:
    case Outcome::timed_out:
      pause(record, at);
      record.last_failure_at = at;
      break;
    case Outcome::refused:
      record_refusal(record, subject, at);
      // Set even when the refusal caused no pause, so it still restarts the quiet stretch.
      record.last_failure_at = at;
      break;
  }
  return record;
}

std::optional<double> paused_until(const ServiceHealthRecord& record, double at) {
  if (record.paused_until && *record.paused_until > at) return record.paused_until;
  return std::nullopt;
}

}  // namespace pelko::service_health
