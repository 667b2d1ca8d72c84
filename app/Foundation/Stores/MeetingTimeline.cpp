#include "Foundation/Stores/MeetingTimeline.h"

#include <cmath>
#include <optional>

namespace MeetingTimeline {

namespace {

// The line's place when its decoding leaves the keys the order and the labels read as they are.
std::optional<Place> TimelinePlaceOf(const nlohmann::json& line) {
  if (!line.is_object()) return std::nullopt;
  const auto start = line.find("startOffset");
  if (start == line.end() || !start->is_number() || !std::isfinite(start->get<double>()) || start->get<double>() < 0) {
    return std::nullopt;
  }
  const auto speaker = line.find("speaker");
  if (speaker != line.end() && !speaker->is_null() &&
      !(speaker->is_number_unsigned() && speaker->get<std::uint64_t>() >= 1)) {
    return std::nullopt;
  }
  const auto channel = line.find("channel");
  if (channel == line.end() || !channel->is_string()) return std::nullopt;
  const auto& name = channel->get_ref<const std::string&>();
  if (name != "me" && name != "participants") return std::nullopt;
  return Place{start->get<double>(), name == "me", {}};
}

}  // namespace

bool Before(const Place& a, const Place& b) {
  if (a.Start != b.Start) return a.Start < b.Start;
  if (a.Me != b.Me) return a.Me;
  return a.Id < b.Id;
}

bool Kept(const nlohmann::json& lines) {
  if (!lines.is_array()) return false;
  std::optional<Place> previous;
  for (const nlohmann::json& line : lines) {
    const std::optional<Place> place = TimelinePlaceOf(line);
    if (!place) return false;
    // Two lines at one start on one channel are ordered by their ids, which the core may replace.
    if (previous && !(previous->Start < place->Start || (previous->Start == place->Start && previous->Me && !place->Me))) {
      return false;
    }
    previous = place;
  }
  return true;
}

}  // namespace MeetingTimeline
