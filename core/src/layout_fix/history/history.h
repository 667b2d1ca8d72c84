#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "json/value.h"
#include "layout_fix/layout_fix/key_classes.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// One earlier word as the host sends it, newest first in a request's `history`.
struct HistoryItem {
  std::vector<std::string> keys;
  std::optional<std::string> boundary;  // a key code, "tab" or "enter"
  bool space_after = false;
};

// An object or an array [keys, boundary, spaceAfter]; anything else refuses the request.
HistoryItem read_history_item(const json::Value& value);

// One typed segment of an earlier fix's surroundings: unlike a history word its boundary is required.
struct SegmentWord {
  std::vector<std::string> keys;
  std::string boundary;  // a key code, "tab" or "enter"
  bool space_after = false;
  std::optional<std::string> text;  // as the host has it; else rebuilt from the keys
};

// An object or an array [keys, boundary, spaceAfter, text]; anything else refuses the request.
SegmentWord read_segment_word(const json::Value& value);

// The host's spell-checker verdicts by (language, word as sent).
using KnownFlags = std::map<std::pair<std::uint8_t, std::string>, bool>;

std::optional<bool> known_flag(const KnownFlags& known, std::uint8_t language, const std::string& word);

// One reading of an earlier word in another layout.
struct HistoryConversion {
  std::u32string chars;  // the converted part
  std::string lower;     // its comparison form
  std::string text;      // the whole replacement of the word as it stands
};

struct LayoutConversions {
  std::uint8_t language = 0;
  std::vector<HistoryConversion> list;
};

// An earlier word rebuilt: as it stands, its core and its readings in the candidate layouts.
struct HistoryOption {
  std::string typed;
  std::u32string core;
  std::optional<std::string> core_lower;
  std::map<std::string, LayoutConversions> conversions;  // by layout id
  bool blocked = false;
  bool walk_ended = false;  // on the last option only: the walk stopped before the limit
};

// The word ended a sentence: a space followed a key that types '.', '!', '?' or '…'.
bool boundary_sentence_end(const HistoryItem& item, const DecodedLayout& active);

using CandidateLayouts = std::vector<const DecodedLayout*>;
using NeverWords = std::unordered_set<std::string>;

std::vector<HistoryOption> match_history(const std::vector<HistoryItem>& items, const DecodedLayout& active,
                                         const CandidateLayouts& candidates, const NeverWords& never_words,
                                         const LookBack& look_back);

// One word rebuilt as if a space had followed it; none when the active layout has no space key.
std::optional<HistoryOption> word_history_check(const std::vector<std::string>& keys, const DecodedLayout& active,
                                                const CandidateLayouts& candidates, const NeverWords& never_words);

// The first candidate layout that can type every character of a text holding a letter, with the keys.
std::optional<std::pair<std::size_t, std::vector<std::string>>> layout_typing_text(
    std::u32string_view text, const std::vector<DecodedLayout>& layouts, const std::vector<std::size_t>& candidates);

// The readings of at least three characters that the host is to look up, first appearance first.
std::vector<std::pair<std::uint8_t, std::string>> collect_check_words(const std::vector<HistoryOption>& options,
                                                                      const std::vector<std::string>& candidate_ids,
                                                                      std::uint8_t active_language);

bool option_typed_is_word(const HistoryOption& option, std::uint8_t language, const KnownFlags& known);

bool typed_is_rare_word(const HistoryOption& option, std::uint8_t active_language, std::uint8_t target_language,
                        const KnownFlags& known);

struct LookBackResult {
  std::string old_text;
  std::string new_text;
  std::size_t count = 0;
};

// Extends a conversion backwards over the earlier words that plausibly share the mistake.
std::optional<LookBackResult> look_back_conversion(const std::vector<HistoryOption>& options,
                                                   const std::string& target_id, std::uint8_t target_language,
                                                   std::uint8_t active_language, const KnownFlags& known,
                                                   bool allow_rare);

// A lone capital read as a one-letter word of the layout's language ("D" typed for "В").
std::optional<HistoryConversion> layout_convert_word_option(const DecodedLayout& layout, bool flag,
                                                            const HistoryOption& option);

}  // namespace pelko::layout_fix
