#include "json/entry.h"
#include "translation/languages/language_codes.h"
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

}
