#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/record.h"

namespace pelko::layout_fix {

// One typed word that stayed in its layout, with what the host has learned about it so far.
struct TypoRequest {
  std::vector<std::string> keys;
  std::optional<std::string> boundary;
  std::string active;
  json::Value layouts;  // the raw layout records, decoded by the decider
  std::optional<bool> typed_known;
  std::optional<std::string> previous_boundary;
  std::vector<std::string> skip_layouts;
  std::vector<HistoryItem> history;
  std::optional<std::vector<std::string>> guesses;
  std::optional<std::vector<std::string>> known;
  std::vector<std::string> never_words;
  bool bold = false;
  std::optional<std::string> scorer;
  std::optional<std::vector<double>> scores;
  KeyPositions key_positions;
  bool explain = false;
};

// An object, or an array of at least the first four members in order; refuses what does not read.
TypoRequest parse_typo_request(const json::Value& value);

}  // namespace pelko::layout_fix
