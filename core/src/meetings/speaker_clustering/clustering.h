#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::meetings {

// The constants of speaker labelling; the program reads them through the limits entry.
inline constexpr std::uint64_t embedding_dimension = 512;
inline constexpr double minimum_cluster_seconds = 10.0;
inline constexpr double minimum_phrase_seconds = 3.0;
inline constexpr double cluster_threshold = 0.54;

struct SpeakerEmbedding {
  std::string line_id;
  double seconds;
  std::vector<double> vector;
};

// One line's speaker number (from 1).
struct SpeakerLabel {
  std::string line_id;
  std::uint64_t speaker;
};

struct SpeakerGroups {
  std::vector<SpeakerLabel> labels;  // empty unless two speakers or more were found
  std::uint64_t speaker_count;
};

// Groups the embeddings by voice: average-linkage clustering over cosine distances, stopped at
// the threshold, then speakers with too little speaking time are dropped and the rest numbered by
// first appearance.
SpeakerGroups group_speakers(const std::vector<SpeakerEmbedding>& embeddings);

// The answer {"labels": {line id: speaker}, "speakerCount": n}; a line id labelled twice keeps
// its later number.
json::Value speaker_groups_answer(const SpeakerGroups& groups);

}  // namespace pelko::meetings
