#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::service_health {

// Pause lengths in seconds: the first, the second and every later pause.
inline constexpr std::array<double, 3> ladder = {120, 300, 1500};
// A failure-free stretch this long, from the last failure, returns the ladder to its start.
inline constexpr double quiet_reset_seconds = 600;
// Two refusals of different subjects this close together pause the service.
inline constexpr double pattern_two_window_seconds = 10;

// What one use of the service came to, in the order of `outcome_names`.
enum class Outcome { ok, missing, not_for_this_mac, permanently_refused, crashed, timed_out, refused };
inline constexpr std::string_view outcome_names[] = {
    "ok", "missing", "notForThisMac", "permanentlyRefused", "crashed", "timedOut", "refused",
};

// The health of one service, kept by the caller between uses. Times are seconds on the caller's
// clock.
struct ServiceHealthRecord {
  std::optional<double> paused_until;
  std::optional<double> last_failure_at;
  std::uint64_t step = 0;  // pauses since the last quiet reset, at most 3 once written here
  std::vector<std::string> successful_subjects;  // in the order of their first success
  // The last refusal that did not pause the service.
  std::optional<std::string> last_refusal_subject;
  std::optional<double> last_refusal_at;
};

// The record after one outcome about `subject` at `at`.
ServiceHealthRecord record_outcome(ServiceHealthRecord record, Outcome outcome,
                                   const std::optional<std::string>& subject, double at);

// Until when the service is paused at `at`; none when it may be asked.
std::optional<double> paused_until(const ServiceHealthRecord& record, double at);

}  // namespace pelko::service_health
