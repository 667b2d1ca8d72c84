#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "layout_fix/context/context.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/word_request/word_request.h"

namespace pelko::layout_fix {

// One reading of the typed word (or of a cut of it) in a candidate layout, with the evidence the
// decision weighs.
struct WordOption {
  std::u32string typed_span;
  std::u32string converted;
  std::string converted_form;
  std::string layout_id;
  std::string replacement;  // replaces the whole typed word and its boundary
  std::optional<std::string> typed_span_form;
  std::optional<std::string> suggestion;
  bool latin_reading_scored = false;
  float latin_reading_score = 0;
  std::size_t converted_length = 0;
  std::size_t trail = 0;
  std::size_t lead = 0;
  std::size_t layout_index = 0;
  float score_gain = 0;
  float converted_score = 0;
  bool typed_implausible = false;
  bool special_letter = false;
  bool converted_impossible = false;
  bool short_known = false;
  bool technical = false;
  std::uint8_t language = 0;
};

using TaggedWord = std::pair<std::uint8_t, std::string>;

// What the early rules and the layout comparison found out about one typed word.
struct WordRuleState {
  std::vector<WordOption> options;
  std::vector<TaggedWord> check_list;  // insertion order of `checks`
  std::string active_layout_id;
  std::string typed_text;  // the typed characters and the boundary's character
  std::u32string trimmed_word;
  std::vector<std::uint16_t> trimmed_key_positions;
  std::vector<HistoryOption> history_match;
  std::optional<std::string> lower_case_word;
  std::optional<std::string> judge;
  std::optional<std::string> preferred_cyrillic;
  std::optional<WordContext> context;
  KnownFlags known_flags;
  KnownCorrections corrections;
  std::map<TaggedWord, std::vector<std::uint16_t>> checks;  // readings for the host's spell checker
  LetterPositions letter_keys;
  std::optional<std::string> skip_reason;
  bool boundary_is_space = false;
  bool suggestion_check = true;
  std::uint8_t active_language = 0;
};

// A state that an early rule settled: only the reason (or none), everything else empty.
WordRuleState new_word_rule_state(std::optional<std::string> reason);

// Reads the keys and settles the word early (skipped layout, address, word kind, never-word,
// command) or compares its readings in the candidate layouts. Refuses an unreadable `pairs`, key or
// boundary text.
WordRuleState word_rules(const WordRequest& request);

// Every text as a key code; none when one does not read.
std::optional<std::vector<KeyCode>> parse_key_codes(std::span<const std::string> texts);

// A key text, or "tab" or "enter"; refuses any other text.
std::optional<BoundaryKey> read_boundary(const std::optional<std::string>& text);

// In a terminal, a word starting with '-' or holding a non-letter is a command.
std::optional<std::string> word_rule_command(std::optional<std::string> reason, bool terminal,
                                             std::u32string_view typed);

// Every key types a character in the layout, none of them a letter (also for no keys).
bool keys_give_no_letter(const DecodedLayout& layout, std::span<const KeyCode> keys);

// The mean combination cost of the keys read in the first English layout of the list; none when there
// is no English layout, a key types nothing there or the reading leaves the English letters.
std::optional<float> keys_in_latin_layouts(const std::vector<const DecodedLayout*>& layouts,
                                           std::span<const KeyCode> keys);

// Longer than four characters, or a lower-case word of the language's frequency table.
bool short_word_in_frequency_list(std::uint8_t language, std::u32string_view chars);

}  // namespace pelko::layout_fix
