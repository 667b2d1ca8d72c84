#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace pelko::phrase_language {

struct PhraseFinal {
  std::string language;
  std::string text;
  std::optional<double> confidence;
};

// What the caller keeps between results: the streams, and the phrase being arbitrated.
struct PhraseArbitrationState {
  std::vector<std::string> streams;
  std::vector<PhraseFinal> finals;  // at most one per language
  std::optional<std::string> leader;
  json::Value streaks = json::Value::object();  // language to the count of results with a letter or digit
  std::vector<std::string> stragglers;          // streams without a final when the last decision came
  std::optional<std::string> last_decided_language;
};

struct PhraseDecision {
  bool is_final;
  std::string language;
  std::string text;
};

struct PhraseResult {
  std::optional<PhraseDecision> decision;
  bool should_start_finalize_window = false;
};

// One recognition result of a stream.
PhraseResult apply_phrase_result(PhraseArbitrationState& state, const std::string& language, const std::string& text,
                                 bool is_final, std::optional<double> confidence);

// Picks the phrase's language from its finals and opens the next phrase; none when nothing can be
// decided.
std::optional<PhraseDecision> arbitrate_phrase_language(PhraseArbitrationState& state);

void remove_stream(PhraseArbitrationState& state, const std::string& language);

}  // namespace pelko::phrase_language
