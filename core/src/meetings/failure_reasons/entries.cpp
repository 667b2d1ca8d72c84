/*
 * Tells the host which message to show for a failed meeting summary and whether a retry is
 * worthwhile. Both entry points read the same table: one looks up a single reason, the other lists
 * the known reasons, so a row added to the table appears in both answers.
 */
#include <array>
#include <string_view>

#include "json/entry.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

struct FailureReason {
  std::string_view reason;
  std::string_view message_key;
  bool worth_retrying;
};

constexpr std::array<FailureReason, 2> failure_reasons = {{
    {"refusedContent", "meeting.summary.progress.refusedContent", false},
    {"modelFailure", "meeting.summary.progress.failed", true},
}};

Value failure_answer(const Keys& keys) {
  const auto reason = keys.required<json::Text>("reason");
  // The comparison is exact and case-sensitive.
  for (const auto& known : failure_reasons) {
    if (known.reason == reason) return {{"messageKey", known.message_key}, {"worthRetrying", known.worth_retrying}};
  }
  // An unknown reason is refused, not given a default message.
  throw json::Refused{};
}

Value reasons_answer() {
  Value reasons = Value::array();
  for (const auto& known : failure_reasons) reasons.push_back(known.reason);
  return {{"reasons", reasons}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_summary_failure(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::failure_answer);
}

char* pelko_meeting_summary_failure_reasons(const char*) {
  return pelko::json::answer_constant(pelko::meetings::reasons_answer);
}

}
