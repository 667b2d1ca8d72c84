/*
 * Connects the meeting detection rules to JSON requests from the host. Each C function hands its
 * work to an answer function, which reads the fields, calls the rules in detection.h where a
 * decision is needed and shapes the result as an object. No state is held here: the host sends its
 * list of declined calls and gets the updated one back.
 */
#include "json/entry.h"
#include "meetings/meeting_detection/detection.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

// Keeps the key in the answer with an explicit null when there is no text.
Value text_or_null(const std::optional<std::string>& text) { return text ? Value(*text) : Value(nullptr); }

Value candidate_answer(const Keys& keys) {
  const CandidateQuestion question{keys.required<json::Text>("app"), keys.required<json::Truth>("audioActive"),
                                   keys.optional<json::Truth>("microphoneActive"), keys.optional<json::Text>("host"),
                                   keys.optional<json::Text>("url")};
  const auto candidate = meeting_candidate(question);
  // No call is a normal result, answered with a null candidate and not with a refusal.
  if (!candidate) return {{"candidate", nullptr}};
  return {{"candidate", {{"service", text_or_null(candidate->service)}, {"identity", candidate->identity}}}};
}

Value prompt_answer(const Keys& keys) {
  // Lists that are left out count as empty, so nothing is silenced by default.
  const bool offered = meeting_offered(keys.required<json::Text>("app"), keys.optional<json::Text>("service"),
                                       keys.optional<json::TextList>("silencedApplicationIDs", {}),
                                       keys.optional<json::TextList>("silencedServiceIDs", {}));
  return {{"decision", offered ? "ask" : "silenced"}};
}

// Gives the host the same tables and capacity that the rules use, so it needs no copies. The time
// for forgetting a decline comes from decline_policy_answer instead.
Value detection_constants_answer() {
  return {{"apps", meeting_apps},
          {"browsers", meeting_browsers},
          {"services", meeting_services},
          {"declineCapacity", decline_capacity}};
}

// An absent and a null identity are refused alike. The returned reference points to the value
// found through keys, so it must not be used after the request's data is gone.
const Value& required_identity(const Keys& keys) {
  const Value* identity = keys.find("identity");
  if (identity == nullptr || identity->is_null()) throw json::Refused{};
  return *identity;
}

// A decline lasts while the call goes on and a short while after; the program never keeps one
// for good, so that a declined call cannot silence its application for ever.
Value decline_policy_answer(const Keys& keys) {
  // Called for its check alone: the policy is the same for every identity, but a request without
  // one is refused.
  required_identity(keys);
  return {{"remembered", false}, {"forgetAfterSeconds", decline_forget_seconds}};
}

Value declined_answer(const Keys& keys) {
  const Value* list = keys.find("list");
  // with_declined walks the list entry by entry and expects an array, so the shape is checked
  // before the call.
  if (list == nullptr || !list->is_array()) throw json::Refused{};
  return {{"list", with_declined(*list, required_identity(keys))}};
}

Value resolve_source_answer(const Keys& keys) {
  const Value* listed = keys.find("sources");
  // The list itself is required, while its elements are read leniently below.
  if (listed == nullptr || !listed->is_array()) throw json::Refused{};
  std::vector<AudioSource> sources;
  for (const auto& element : *listed) {
    // An element that is not an object is skipped, so one malformed source does not cost the
    // answer for the others.
    if (!element.is_object()) continue;
    const Keys source(element);
    const auto name = source.lenient<json::Text>("name", {});
    // An empty or missing name becomes no name, and a source without a readable "sounding" counts
    // as silent. Such a source stays in the list but cannot be chosen.
    sources.push_back({name.empty() ? std::nullopt : std::optional(name), source.lenient<json::Truth>("sounding", false)});
  }
  return {{"name", text_or_null(participants_source(sources, keys.optional<json::Text>("activeName"),
                                                     keys.optional<json::Text>("detectedName")))}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_candidate(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::candidate_answer);
}

char* pelko_meeting_prompt(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::prompt_answer);
}

// The request is ignored, since the answer is constant.
char* pelko_meeting_detection_constants(const char*) {
  return pelko::json::answer_constant(pelko::meetings::detection_constants_answer);
}

char* pelko_meeting_decline_policy(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::decline_policy_answer);
}

char* pelko_meeting_declined(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::declined_answer);
}

char* pelko_meeting_resolve_source(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::resolve_source_answer);
}

}
