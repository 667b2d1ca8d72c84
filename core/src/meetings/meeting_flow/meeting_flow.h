#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "json/value.h"

namespace pelko::meetings {

inline constexpr std::array<std::string_view, 7> lifecycle_states = {
    "idle", "preparing", "recording", "finishing", "completed", "failed", "interrupted"};

bool meeting_transition_allowed(std::string_view from, std::string_view to);

// The web meeting service whose domain the host is, or lies under; none otherwise.
std::optional<std::string_view> meeting_service_for_host(std::string_view host);

// Any stored line as a normalised meeting line.
json::Value decode_meeting_line(const json::Value& line);

// Start ascending, then the "me" channel first, then ids in byte order.
bool compare_timeline_lines(const json::Value& a, const json::Value& b);

}  // namespace pelko::meetings
