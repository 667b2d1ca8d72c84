/*
 * Exposes the hunt rules as C functions over JSON text. Several exports pass a rule from the
 * included headers straight to json::answer_keys; the functions here exist where keys must first
 * be read into typed arguments or the result needs shaping. A single report takes another path,
 * through answer_value. Nothing is stored, so times and sign-in state come with the request.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "services/hunt/me.h"
#include "services/hunt/reports.h"
#include "services/hunt/status.h"
#include "services/hunt/validation.h"

namespace pelko::hunt {
namespace {

using json::Keys;
using json::Value;

constexpr std::string_view fetch_events[] = {"tick", "launch", "sectionOpened"};

Value error_answer(const Keys& keys) {
  const auto status = keys.required<json::Unsigned>("status");
  // The status must fit 16 bits; a larger number refuses the request before a key is looked up.
  if (status > 65535) throw json::Refused{};
  const std::string_view name = hunt_error_key(keys.optional<json::Text>("code"), status);
  // Either sign is enough for a later retry: status 429 whatever name was found, or the name
  // "ticketPending" whatever the status.
  return {{"key", "hunt.error." + std::string(name)}, {"retryLater", status == 429 || name == "ticketPending"}};
}

Value fetch_decision_answer(const Keys& keys) {
  const auto event = keys.required("event", json::Enumerator{fetch_events});
  // The last fetch time has no default, so its absence stays distinct from a fetch at second 0.
  // The two flags count as false when absent, so a caller that leaves them out is treated as
  // signed out and without consent.
  const FetchQuestion question{event, keys.required<json::Unsigned>("nowSeconds"),
                               keys.optional<json::Unsigned>("lastFetchSeconds"),
                               keys.optional<json::Truth>("signedIn", false),
                               keys.optional<json::Truth>("reportConsent", false)};
  return {{"fetch", fetch_now(question)}};
}

// Takes the request value itself and not its keys, which is why its export uses answer_value.
Value report_answer(const Value& request) { return hunt_report(request); }

Value similar_answer(const Keys& keys) {
  // The list is handed on unread as a pointer that is null when the key is absent, so hunt_similar
  // has to deal with that and with its kind.
  return hunt_similar(keys.required<json::Text>("kind"), keys.find("reports"));
}

}  // namespace
}  // namespace pelko::hunt

extern "C" {

char* pelko_hunt_constants(const char*) { return pelko::json::answer_constant(pelko::hunt::hunt_constants); }

char* pelko_hunt_error(const char* request) { return pelko::json::answer_keys(request, pelko::hunt::error_answer); }

char* pelko_hunt_fetch_decision(const char* request) {
  return pelko::json::answer_keys(request, pelko::hunt::fetch_decision_answer);
}

char* pelko_hunt_me(const char* request) { return pelko::json::answer_keys(request, pelko::hunt::hunt_me); }

char* pelko_hunt_reports(const char* request) { return pelko::json::answer_keys(request, pelko::hunt::hunt_reports); }

char* pelko_hunt_report(const char* request) { return pelko::json::answer_value(request, pelko::hunt::report_answer); }

char* pelko_hunt_similar(const char* request) { return pelko::json::answer_keys(request, pelko::hunt::similar_answer); }

char* pelko_hunt_message_check(const char* request) {
  return pelko::json::answer_keys(request, pelko::hunt::hunt_message_check);
}

char* pelko_hunt_nickname(const char* request) { return pelko::json::answer_keys(request, pelko::hunt::hunt_nickname); }

char* pelko_hunt_similar_query(const char* request) {
  return pelko::json::answer_keys(request, pelko::hunt::hunt_similar_query);
}

}
