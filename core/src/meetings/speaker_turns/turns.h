#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "meetings/speaker_clustering/clustering.h"

namespace pelko::meetings {

inline constexpr std::size_t speaker_slots = 8;
// The least share of a line's frames its strongest slot needs for the line to be attributed.
inline constexpr double slot_activity_share = 0.3;

struct SpeakerTurnLine {
  std::string line_id;
  double seconds;
  std::uint64_t frames;
  std::array<double, speaker_slots> activity;
};

// Labels lines by their strongest speaker slot; slots with enough speaking time become speakers,
// numbered by first appearance.
SpeakerGroups label_speaker_turns(const std::vector<SpeakerTurnLine>& lines);

// The stems of the words of the names, so that inflected forms of a name can be found.
std::set<std::string> speaker_name_stems(const std::vector<std::string>& names);

}  // namespace pelko::meetings
