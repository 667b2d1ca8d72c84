#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::translation_check {

// The text's pieces between runs of white space, joined by single spaces.
std::string collapse_white_space(std::string_view text);

struct SpokenCandidate {
  std::string spoken;
  std::string translated;
  double started_at_seconds;
};

// What was said for the newest translation of the last hour that reads like the selection.
std::optional<std::string> spoken_source(std::string_view selected, double now_seconds,
                                         const std::vector<SpokenCandidate>& candidates);

}  // namespace pelko::translation_check
