#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::meetings {

inline constexpr std::array<std::string_view, 7> lifecycle_states = {
    "idle", "preparing", "recording", "finishing", "completed", "failed", "interrupted"};

// How long the meeting's window or sound may be gone before the meeting ends by itself.
inline constexpr std::int64_t end_countdown_seconds = 30;

struct MeetingEnd {
  std::string_view state;  // "recording", "countingDown" or "shouldEnd"
  std::int64_t seconds_remaining;
  std::optional<double> silence_started_at;  // to carry to the next question
};

// Whether a running meeting goes on: it goes on while its sound is heard, whether or not a window
// of it is seen (a meeting of the computer's whole output has none); a silence is counted from its
// first question and ends the meeting after the countdown.
MeetingEnd meeting_end(bool app_audio_active, double now, std::optional<double> silence_started_at);

bool meeting_transition_allowed(std::string_view from, std::string_view to);

// The web meeting service whose domain the host is, or lies under; none otherwise.
std::optional<std::string_view> meeting_service_for_host(std::string_view host);

// Any stored line as a normalised meeting line.
json::Value decode_meeting_line(const json::Value& line);

// Start ascending, then the "me" channel first, then ids in byte order.
bool compare_timeline_lines(const json::Value& a, const json::Value& b);

// The elements of a line array decoded and in timeline order (a stable sort); none for another kind.
std::vector<json::Value> timeline_lines(const json::Value& lines);

}  // namespace pelko::meetings
