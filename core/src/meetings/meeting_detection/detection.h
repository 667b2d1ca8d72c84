#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::meetings {

// Application ids that hold calls, the browsers among them, and the services the host table names.
inline constexpr std::array<std::string_view, 8> meeting_apps = {"zoom",   "teams", "slack", "safari",
                                                                 "chrome", "edge",  "arc",   "firefox"};
inline constexpr std::array<std::string_view, 5> meeting_browsers = {"safari", "chrome", "edge", "arc", "firefox"};
inline constexpr std::array<std::string_view, 5> meeting_services = {"googleMeet", "zoom", "teams", "teams", "webex"};
inline constexpr std::uint64_t decline_capacity = 200;
inline constexpr std::uint64_t decline_forget_seconds = 30;

struct CandidateQuestion {
  std::string app;
  bool audio_active;
  std::optional<bool> microphone_active;
  std::optional<std::string> host;
  std::optional<std::string> url;
};

// A call to offer: its service (none for an application without one) and the identity that tells
// this call from others when the user declines it.
struct Candidate {
  std::optional<std::string> service;
  json::Value identity;
};

// A call runs in a meeting application, or on a browser page of a meeting service, that plays
// sound or uses the microphone.
std::optional<Candidate> meeting_candidate(const CandidateQuestion& question);

// Whether to offer the call: not when its application or its service was silenced.
bool meeting_offered(std::string_view app, const std::optional<std::string>& service,
                     const std::vector<std::string>& silenced_apps, const std::vector<std::string>& silenced_services);

// The declined calls with this one added last (an earlier equal entry moves there), the newest kept.
json::Value with_declined(const json::Value& list, const json::Value& identity);

struct AudioSource {
  std::optional<std::string> name;
  bool sounding;
};

// The source that carries the participants: the detected application, else the one in front,
// when it plays sound; else the first that plays sound; else the detected name.
std::optional<std::string> participants_source(const std::vector<AudioSource>& sources,
                                               const std::optional<std::string>& active_name,
                                               const std::optional<std::string>& detected_name);

}  // namespace pelko::meetings
