#pragma once

#include <span>
#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::translation_languages_summary {

// The chosen codes among an array's texts, in canonical order without repeats.
std::vector<std::string> selection_of(const json::Value* languages);

// Every ordered pair of two different codes with at least one chosen, by target then by source.
json::Value direction_pairs(const std::vector<std::string>& chosen);

// Whether both ends of a direction object are texts among the codes.
bool direction_within_languages(const json::Value& direction, const std::vector<std::string>& codes);

// What the interface shows of a list of direction entries: readiness, availability, models and
// bytes; refuses a malformed entry.
json::Value summarize_directions(std::span<const json::Value* const> entries);

struct SummaryFacts {
  std::span<const json::Value> directions;  // the program's entries
  bool catalog_is_complete = true;
  bool apple_only = false;
};

// The full summary of the chosen set.
json::Value languages_summary(const std::vector<std::string>& chosen, const SummaryFacts& facts);

}  // namespace pelko::translation_languages_summary
