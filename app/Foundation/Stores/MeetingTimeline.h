#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

// The order the core gives a meeting's lines: by start, the owner's channel first, then by id.
namespace MeetingTimeline {

struct Place {
  double Start = 0;
  bool Me = false;
  std::string_view Id;
};

bool Before(const Place& a, const Place& b);
// Whether the core's order and decoding would give `lines` back as they are: line objects with a
// start of 0 or more, a speaker of 1 or more or none, in order with no two at the same start on
// the same channel. False also when only the core can tell.
bool Kept(const nlohmann::json& lines);

}  // namespace MeetingTimeline
