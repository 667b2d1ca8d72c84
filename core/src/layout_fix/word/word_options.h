#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/word/word_rules.h"
#include "layout_fix/word_request/word_request.h"

namespace pelko::layout_fix {

// How many keys are cut off the start and off the end of the typed word before it is converted.
struct EdgeCut {
  std::size_t lead = 0;
  std::size_t trail = 0;
};

// What the early word rules hand on to the layout comparison.
struct WordInput {
  const DecodedLayout* active = nullptr;
  std::vector<const DecodedLayout*> candidates;  // in their sorted order
  std::vector<KeyCode> keys;
  std::u32string typed;
  std::optional<BoundaryKey> boundary;
  std::optional<char32_t> boundary_char;
  std::vector<EdgeCut> cuts;
  std::unordered_set<std::string> never_words;  // lower case
  bool abbreviation = false;
  bool capitals = false;
  std::size_t trim_start = 0;
  std::size_t trim_end = 0;
  TrigramScore typed_score;
};

// Reads the word in every candidate layout for every edge cut, and completes the state with the
// checks, the history match and the context.
WordRuleState compare_layouts(const WordRequest& request, const WordInput& input);

}  // namespace pelko::layout_fix
