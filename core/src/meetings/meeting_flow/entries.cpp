/*
 * Exposes the meeting-flow rules as C entry points that take a JSON request and answer in JSON.
 * Apart from the constants, each exported function passes its request to a shared helper together
 * with a function from the unnamed namespace, which reads the keys, calls the rule and wraps its
 * result. No state is held here between calls: the end policy hands back the silence start, which
 * the caller sends again with its next question.
 */
#include "json/entry.h"
#include "meetings/meeting_flow/meeting_flow.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

Value transition_answer(const Keys& keys) {
  const json::Enumerator state{lifecycle_states};
  const auto from = keys.required("from", state);
  const auto to = keys.required("to", state);
  // A pair of known states that may not follow each other, such as idle to recording, is an
  // ordinary answer of false.
  return {{"allowed", meeting_transition_allowed(from, to)}};
}

Value service_answer(const Keys& keys) {
  const auto host = keys.optional<json::Text>("host");
  // A request without a host and a host of no known service get the same answer, a null service.
  const auto service = host ? meeting_service_for_host(*host) : std::nullopt;
  return {{"service", service ? Value(*service) : Value(nullptr)}};
}

Value timeline_answer(const Keys& keys) {
  const auto* lines = keys.find("lines");
  // timeline_lines would turn another kind into an empty list, so without this check a malformed
  // request would look like a meeting without lines.
  if (lines == nullptr || !lines->is_array()) throw json::Refused{};
  return {{"lines", timeline_lines(*lines)}};
}

Value end_policy_answer(const Keys& keys) {
  // The window's presence is a required truth of the request, but only the sound decides.
  static_cast<void>(keys.required<json::Truth>("windowPresent"));
  const auto app_audio_active = keys.required<json::Truth>("appAudioActive");
  const auto now = keys.required<json::Number>("now");
  const auto end = meeting_end(app_audio_active, now, keys.optional<json::Number>("silenceStartedAt"));
  // Only "countingDown" carries a silence start. The null of the other two states clears the
  // caller's value, so the next silence gets a full countdown.
  return {{"state", end.state},
          {"secondsRemaining", end.seconds_remaining},
          {"silenceStartedAt", end.silence_started_at ? Value(*end.silence_started_at) : Value(nullptr)}};
}

Value flow_constants_answer() {
  return {{"lifecycle", lifecycle_states}, {"countdownSeconds", end_countdown_seconds}, {"summaryShown", false}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_transition(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::transition_answer);
}

char* pelko_meeting_service(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::service_answer);
}

char* pelko_meeting_timeline_order(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::timeline_answer);
}

char* pelko_meeting_end_policy(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::end_policy_answer);
}

char* pelko_meeting_flow_constants(const char*) {
  return pelko::json::answer_constant(pelko::meetings::flow_constants_answer);
}

}
