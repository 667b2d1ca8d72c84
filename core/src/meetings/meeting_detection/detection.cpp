/*
 * Decides whether an application's activity looks like a call and what identifies that call.
 * meeting_candidate sends browsers and other applications down separate paths, and the identity
 * built there is a JSON value that with_declined can compare with earlier ones. meeting_offered
 * and participants_source work on lists passed in by the caller, so nothing is remembered here
 * between calls.
 */
#include "meetings/meeting_detection/detection.h"

#include <algorithm>

#include "meetings/meeting_flow/meeting_flow.h"
#include "text/unicode.h"

namespace pelko::meetings {
namespace {

using json::Value;

template <std::size_t size>
bool is_listed(const std::array<std::string_view, size>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct Address {
  std::string host;
  std::string path;
};

// The host and path of a page address; the query and fragment are left out, so that no password
// or token a meeting link carries reaches a declined call's identity.
Address address_of(std::string_view url) {
  if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  // The query goes before the slash is searched for, so a slash inside it cannot be taken for the
  // start of the path.
  url = url.substr(0, url.find_first_of("?#"));
  const auto slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  const std::string_view path = slash == std::string_view::npos ? std::string_view() : url.substr(slash);
  // The user part is removed before the port, because it may hold a colon of its own: cutting
  // "user:pw@Host:80" at the first colon would leave "user". The host ends up as "host".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  authority = authority.substr(0, authority.find(':'));
  return {text::lower_case(authority), std::string(path)};
}

std::optional<Candidate> browser_candidate(const CandidateQuestion& question) {
  Address address = question.url ? address_of(*question.url) : Address{};
  // A host given separately wins over the one in the address, but the path still comes from the
  // address.
  if (question.host && !question.host->empty()) address.host = text::lower_case(*question.host);
  const auto service = meeting_service_for_host(address.host);
  if (!service) return std::nullopt;
  return Candidate{std::string(*service),
                   {{"app", question.app}, {"service", *service}, {"room", address.host + address.path}}};
}

std::optional<Candidate> application_candidate(const CandidateQuestion& question) {
  std::optional<std::string> service;
  // An application whose id is also a service id, such as "zoom", is its own service; "slack" gets
  // none. With no room known, two calls in the same application have the same identity.
  if (is_listed(meeting_services, question.app)) service = question.app;
  return Candidate{service,
                   {{"app", question.app}, {"service", service ? Value(*service) : Value(nullptr)}, {"room", nullptr}}};
}

bool same_name(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  // An absent or empty name matches nothing, not even another empty one.
  return a && b && !a->empty() && text::lower_case(*a) == text::lower_case(*b);
}

}  // namespace

std::optional<Candidate> meeting_candidate(const CandidateQuestion& question) {
  // An unknown microphone state counts as not in use.
  if (!question.audio_active && question.microphone_active != true) return std::nullopt;
  // Browsers must be tested first: they are listed in meeting_apps too, and would otherwise become
  // candidates whatever page they show.
  if (is_listed(meeting_browsers, question.app)) return browser_candidate(question);
  if (is_listed(meeting_apps, question.app)) return application_candidate(question);
  return std::nullopt;
}

bool meeting_offered(std::string_view app, const std::optional<std::string>& service,
                     const std::vector<std::string>& silenced_apps, const std::vector<std::string>& silenced_services) {
  if (std::find(silenced_apps.begin(), silenced_apps.end(), app) != silenced_apps.end()) return false;
  // A call without a service can be silenced through its application only.
  return !service || std::find(silenced_services.begin(), silenced_services.end(), *service) == silenced_services.end();
}

Value with_declined(const Value& list, const Value& identity) {
  Value declined = Value::array();
  for (const auto& entry : list) {
    // Equality covers the whole JSON value, so a different room makes a different entry.
    if (entry != identity) declined.push_back(entry);
  }
  declined.push_back(identity);
  if (declined.size() > decline_capacity) {
    // Drops from the front, where the oldest entries are: 200 other entries plus the new one make
    // 201, so one goes.
    declined.erase(declined.begin(), declined.begin() + static_cast<std::ptrdiff_t>(declined.size() - decline_capacity));
  }
  return declined;
}

std::optional<std::string> participants_source(const std::vector<AudioSource>& sources,
                                               const std::optional<std::string>& active_name,
                                               const std::optional<std::string>& detected_name) {
  for (const auto* wanted : {&detected_name, &active_name}) {
    for (const auto& source : sources) {
      // Returns the source's own spelling of the name, which may differ in case from the wanted
      // one.
      if (source.sounding && same_name(source.name, *wanted)) return source.name;
    }
  }
  for (const auto& source : sources) {
    if (source.sounding && source.name && !source.name->empty()) return source.name;
  }
  // The detected name is the last resort even when no source by that name is sounding; the active
  // name is not used this way.
  if (detected_name && !detected_name->empty()) return detected_name;
  return std::nullopt;
}

}  // namespace pelko::meetings
