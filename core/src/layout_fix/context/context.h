#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"

namespace pelko::layout_fix {

// A word typed on one Cyrillic layout, and what its keys type on the other.
struct WordContext {
  std::u32string typed;
  std::u32string converted;
  std::string layout_id;
  std::string replacement;  // the word and its boundary re-typed in the other layout
  std::uint8_t language = 0;
  std::uint8_t active_language = 0;
};

// What a word is: a language number, or one of these.
inline constexpr std::uint8_t verdict_both = 7;
inline constexpr std::uint8_t verdict_neither = 8;
inline constexpr std::uint8_t verdict_unknown = 9;

// 1 a word, 0 no word, 2 not asked yet; words under three characters are answered by the lists.
int known_answer_or_builtin(const KnownFlags& known, std::uint8_t language, std::u32string_view chars);

std::optional<WordContext> context_score_candidates(std::span<const KeyCode> keys, std::size_t start, std::size_t end,
                                                    const std::optional<BoundaryKey>& boundary,
                                                    const DecodedLayout& active, const CandidateLayouts& candidates);

struct OptionWord {
  std::u32string core;
  std::u32string converted;
  const HistoryConversion* conversion = nullptr;
};

// An earlier word's core and its reading of the same length in the layout.
std::optional<OptionWord> option_word_lookup(const HistoryOption& option, const std::string& layout_id);

struct ContextDecision {
  enum class Kind { none, replace_word, replace_with_history, switch_layout };
  Kind kind = Kind::none;
  LookBackResult history;  // for a replacement with history
};

// Settles a word that reads in both Cyrillic layouts by the language of the words before it.
ContextDecision context_choose_layout(const WordContext& context, const std::vector<HistoryOption>& options,
                                      const KnownFlags& known);

// The words before are of the active language and none of the other.
bool context_favours_active(const WordContext& context, const std::vector<HistoryOption>& options,
                            const KnownFlags& known);

}  // namespace pelko::layout_fix
