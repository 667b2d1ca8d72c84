/*
 * Serves the C entry points for request purposes and account outcomes: an answer function reads
 * named keys from the JSON request, asks the policy functions and builds a JSON answer. Input that
 * an answer function cannot accept is turned down by throwing json::Refused. The list of purposes
 * needs no input, so it goes through answer_constant instead.
 */
#include "json/entry.h"
#include "translation/languages/language_codes.h"
#include "services/network_policy/account_outcomes.h"
#include "services/network_policy/purposes.h"
#include "pelko_core.h"

namespace pelko::network_policy {
namespace {

using json::Keys;
using json::Value;

Value purposes_answer() { return {{"purposes", languages::texts_to_json_array(listed_purposes)}}; }

Value admission_answer(const Keys& keys) {
  const auto purpose = keys.required<json::Text>("purpose");
  // Both consents are read, and their types checked, whatever the purpose needs.
  const Consents consents{keys.optional<json::Truth>("statisticsConsent", false),
                          keys.optional<json::Truth>("reportConsent", false)};
  const std::string_view reason = admission(purpose, consents);
  // An unknown purpose is an ordinary answer here, with allowed false and the reason
  // "unknownPurpose", whereas policy_answer refuses it.
  return {{"allowed", reason == "allowed"}, {"reason", reason}};
}

Value policy_answer(const Keys& keys) {
  const auto policy = purpose_policy(keys.required<json::Text>("purpose"));
  if (!policy) throw json::Refused{};
  return {
      {"authorization", policy->authorization},
      {"cache", false},
      {"cookies", policy->cookies},
      {"origin", policy->authorization ? Value(site_origin()) : Value(nullptr)},
      {"requestTimeoutSeconds", policy->request_timeout_seconds},
      {"resourceTimeoutSeconds", policy->resource_timeout_seconds},
  };
}

std::uint64_t http_status(const Keys& keys) {
  const auto status = keys.required<json::Unsigned>("status");
  // Keeps the status within 16 bits: 65536 is refused, while an odd value such as 0 passes and
  // comes out as "unavailable".
  if (status > 65535) throw json::Refused{};
  return status;
}

Value refusal_fields_answer(const Keys& keys) {
  // Only the exact text "signUp" selects "error"; another text, even an unknown one, gets the
  // ordinary pair.
  if (keys.required<json::Text>("request") == "signUp") return {{"fields", {"error"}}};
  return {{"fields", {"code", "message"}}};
}

Value network_outcome_answer(const Keys& keys) {
  const auto status = http_status(keys);
  // The code is read whatever the status, so its type matters on success too, unlike in
  // sign_up_outcome_answer.
  return {{"outcome", network_outcome(status, keys.optional<json::Text>("code"))}};
}

// The code is read only for a refusal, so a mistyped code does not matter on success.
Value sign_up_outcome_answer(const Keys& keys) {
  const auto status = http_status(keys);
  // Repeats the success range that sign_up_outcome tests. The two must stay equal, or a code would
  // be dropped where the outcome still depends on it.
  const auto code = status >= 200 && status <= 299 ? std::nullopt : keys.optional<json::Text>("code");
  return {{"outcome", sign_up_outcome(status, code)}};
}

Value account_entry_step_answer(const Keys& keys) {
  const auto step = keys.required<json::Text>("step");
  const auto next = account_entry_step(step, keys.required<json::Text>("outcome"));
  // No next step means that the step was neither "signIn" nor "register".
  if (!next) throw json::Refused{};
  return {{"next", *next}};
}

}  // namespace
}  // namespace pelko::network_policy

extern "C" {

char* pelko_network_purposes(const char*) {
  return pelko::json::answer_constant(pelko::network_policy::purposes_answer);
}

char* pelko_network_admission(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_policy::admission_answer);
}

char* pelko_network_policy(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_policy::policy_answer);
}

char* pelko_refusal_fields(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_policy::refusal_fields_answer);
}

char* pelko_network_outcome(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_policy::network_outcome_answer);
}

char* pelko_sign_up_outcome(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_policy::sign_up_outcome_answer);
}

char* pelko_account_entry_step(const char* request) {
  return pelko::json::answer_keys(request, pelko::network_policy::account_entry_step_answer);
}

}
