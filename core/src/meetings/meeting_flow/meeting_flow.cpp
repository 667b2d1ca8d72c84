/*
 * Holds the rules a meeting runs by: which state changes are allowed, which web service a host
 * belongs to, when silence ends a meeting, and how stored lines are repaired and ordered. The
 * first two are look-ups in fixed tables, and the silence rule depends on its arguments alone. For
 * a timeline, each line is decoded before the sort, which gives the comparison finite offsets and
 * one of two channels to work on.
 */
#include "meetings/meeting_flow/meeting_flow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "summary/records/records.h"
#include "text/unicode.h"

namespace pelko::meetings {
namespace {

using json::Value;

constexpr std::string_view nil_uuid = "00000000-0000-0000-0000-000000000000";

struct ServiceHost {
  std::string_view domain;
  std::string_view service;
};

// The public web domains under which the services hold meetings in a browser, in the order tried.
constexpr std::array<ServiceHost, 5> service_hosts = {{
    {"meet.google.com", "googleMeet"},
    {"zoom.us", "zoom"},
    {"teams.microsoft.com", "teams"},
    {"teams.live.com", "teams"},
    {"webex.com", "webex"},
}};

struct Transition {
  std::string_view from;
  std::string_view to;
};

// A pair missing here is refused, a state followed by itself included. Completed, failed and
// interrupted lead only to idle, so a new meeting has to pass through idle first.
constexpr std::array<Transition, 9> transitions = {{
    {"idle", "preparing"},
    {"preparing", "recording"},
    {"preparing", "failed"},
    {"recording", "finishing"},
    {"recording", "interrupted"},
    {"finishing", "completed"},
    {"completed", "idle"},
    {"failed", "idle"},
    {"interrupted", "idle"},
}};

// A missing or non-numeric start counts as 0, so lines that were never decoded can be compared
// too.
double start_of(const Value& line) {
  const auto found = line.find("startOffset");
  return found != line.end() && found->is_number() ? found->get<double>() : 0;
}

bool on_me_channel(const Value& line) {
  const auto found = line.find("channel");
  return found != line.end() && found->is_string() && found->get_ref<const std::string&>() == "me";
}

std::string_view id_of(const Value& line) {
  const auto found = line.find("id");
  return found != line.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>()) : "";
}

}  // namespace

bool meeting_transition_allowed(std::string_view from, std::string_view to) {
  for (const auto& allowed : transitions) {
    if (allowed.from == from && allowed.to == to) return true;
  }
  return false;
}

std::optional<std::string_view> meeting_service_for_host(std::string_view host) {
  const std::string lowered = text::lower_case(host);
  for (const auto& [domain, service] : service_hosts) {
    // The domain itself or one of its subdomains: a look-alike ending such as "xzoom.us" is no match.
    if (lowered == domain) return service;
    // The size test comes first so that the index of the character before the domain can't wrap
    // below zero. In "us02web.zoom.us" that index is 15 - 7 - 1 = 7, the dot, and the host
    // matches.
    if (lowered.size() > domain.size() && lowered.ends_with(domain) &&
        lowered[lowered.size() - domain.size() - 1] == '.') {
      return service;
    }
  }
  return std::nullopt;
}

MeetingEnd meeting_end(bool app_audio_active, double now, std::optional<double> silence_started_at) {
  if (app_audio_active) return {"recording", 0, std::nullopt};
  // A silence start ahead of the clock (the clock was set back) starts the silence now.
  const double start = silence_started_at && *silence_started_at <= now ? *silence_started_at : now;
  const double remaining = static_cast<double>(end_countdown_seconds) - (now - start);
  if (remaining <= 0) return {"shouldEnd", 0, std::nullopt};
  // Rounding up keeps the countdown from showing 0 before it is over. With a start of 100 and a
  // clock of 112.5, 17.5 seconds remain and the answer is 18; at 130 nothing remains and the
  // meeting should end.
  return {"countingDown", static_cast<std::int64_t>(std::ceil(remaining)), start};
}

Value decode_meeting_line(const Value& line) {
  // A line that is no object becomes a default line instead of being dropped, so the list keeps
  // its length. Keys not handled below stay as they are.
  Value decoded = line.is_object() ? line : Value::object();
  const auto id = decoded.find("id");
  if (id == decoded.end() || !summary::is_uuid_value(*id)) decoded["id"] = nil_uuid;
  const double start = start_of(decoded);
  // A NaN, infinite or negative start becomes 0. The sort relies on this, since a NaN would break
  // the strict ordering std::stable_sort requires.
  const double clean_start = std::isfinite(start) && start > 0 ? start : 0.0;
  decoded["startOffset"] = clean_start;
  const auto end = decoded.find("endOffset");
  const double end_value = end != decoded.end() && end->is_number() ? end->get<double>() : clean_start;
  // An end before the start is pulled up to it, so no line has a negative length: start 5 with end
  // 3 becomes 5 to 5.
  decoded["endOffset"] = std::isfinite(end_value) && end_value >= clean_start ? end_value : clean_start;
  decoded["channel"] = on_me_channel(decoded) ? "me" : "participants";
  const auto speaker = decoded.find("speaker");
  // Speaker numbers count from 1; a 0, a negative number, a fraction or text becomes null.
  if (speaker == decoded.end() || !(speaker->is_number_unsigned() && speaker->get<std::uint64_t>() >= 1)) {
    decoded["speaker"] = nullptr;
  }
  return decoded;
}

bool compare_timeline_lines(const Value& a, const Value& b) {
  const double start_a = start_of(a);
  const double start_b = start_of(b);
  if (start_a != start_b) return start_a < start_b;
  const bool me_a = on_me_channel(a);
  const bool me_b = on_me_channel(b);
  if (me_a != me_b) return me_a;
  return id_of(a) < id_of(b);
}

std::vector<Value> timeline_lines(const Value& lines) {
  std::vector<Value> ordered;
  if (!lines.is_array()) return ordered;
  ordered.reserve(lines.size());
  for (const auto& line : lines) ordered.push_back(decode_meeting_line(line));
  // Repaired lines can share the start, the channel and the nil id. Stability keeps such lines in
  // their stored order.
  std::stable_sort(ordered.begin(), ordered.end(), compare_timeline_lines);
  return ordered;
}

}  // namespace pelko::meetings
