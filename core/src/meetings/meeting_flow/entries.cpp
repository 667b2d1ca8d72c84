#include <algorithm>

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
  return {{"allowed", meeting_transition_allowed(from, to)}};
}

Value service_answer(const Keys& keys) {
  const auto host = keys.optional<json::Text>("host");
  const auto service = host ? meeting_service_for_host(*host) : std::nullopt;
  return {{"service", service ? Value(*service) : Value(nullptr)}};
}

Value timeline_answer(const Keys& keys) {
  const auto* lines = keys.find("lines");
  if (lines == nullptr || !lines->is_array()) throw json::Refused{};
  std::vector<Value> ordered;
  ordered.reserve(lines->size());
  for (const auto& line : *lines) ordered.push_back(decode_meeting_line(line));
  std::stable_sort(ordered.begin(), ordered.end(), compare_timeline_lines);
  return {{"lines", ordered}};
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

}
