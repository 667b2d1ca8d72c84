#pragma once

#include <string>
#include <vector>

#include "hover_subtitles/word_alternatives/records.h"

namespace pelko::word_alternatives {

struct MergeRequest {
  std::string word;
  std::string from;
  std::string to;
  std::string first;  // the best translation of the word; may be empty
  std::vector<Candidate> candidates;
};

MergeRequest read_merge_request(const json::Value& value);

// At most eight rows worth showing, best first: weak, empty and foreign candidates dropped,
// equal translations merged, near-duplicates grouped, repeats of the word marked as copies.
std::vector<Row> merge_word_alternatives(const MergeRequest& request);

}  // namespace pelko::word_alternatives
