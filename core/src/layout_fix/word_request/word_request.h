#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/value.h"
#include "layout_fix/abbreviation/abbreviation.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// One verdict of the host's spell checker on a reading the engine asked about.
struct KnownAnswer {
  std::string language;
  std::string word;
  bool known = false;
  std::optional<std::string> correction;
};

// Refuses anything but an object or an array [language, word, known, correction] of the right types.
KnownAnswer read_known_answer(const json::Value& value);

// What the host sends at a word end, for the candidates and for the decision.
struct WordRequest {
  std::vector<std::string> keys;
  std::optional<std::string> boundary;
  std::optional<std::string> previous_boundary;
  std::optional<std::string> preferred_cyrillic;
  std::string active;
  std::vector<DecodedLayout> layouts;
  std::vector<std::string> pairs;
  std::vector<std::string> skip_layouts;
  std::vector<std::string> never_words;
  std::vector<KnownAnswer> known;
  std::optional<std::string> judge;
  std::vector<HistoryItem> history;
  LookBack look_back;
  AbbreviationSets abbreviations;
  KeyPositions key_positions;
  bool terminal = false;
};

// An object, or an array of 7 to 16 members in declaration order; refuses what does not read.
WordRequest read_word_request(const json::Value& value);

// Set only by the sentence rules on the object they hand over.
bool sentence_head(const json::Value& request);

using KnownCorrections = std::map<std::pair<std::uint8_t, std::string>, std::string>;
using LetterPositions = std::unordered_map<char32_t, std::uint16_t>;

// By (language, word as sent); a later answer replaces an earlier one, unknown languages are left out.
KnownFlags known_flags_from_known(const std::vector<KnownAnswer>& known);
KnownCorrections known_corrections_from_known(const std::vector<KnownAnswer>& known);

// The plain letters of keys 0 to 50 of the active layout and where their keys lie.
LetterPositions letter_keys_of_layout(const DecodedLayout& active);

}  // namespace pelko::layout_fix
