#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout_fix/context/context.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// A word typed on one Cyrillic layout read on the paired other one.
struct CyrillicVerdict {
  const DecodedLayout* target = nullptr;
  WordContext conversion;  // typed and converted characters, the target's id and language, the converted text
};

// The word's keys read on the other Cyrillic layout of a configured pair; none when there is no such
// layout, the word is a never-word or its layout is skipped, or the reading is no text of that language.
std::optional<CyrillicVerdict> cyrillic_word_verdict(const SentenceRequest& request, const SentenceWord& word,
                                                     const std::vector<DecodedLayout>& layouts,
                                                     const NeverWords& never_words);

// The other words of the spans as typed on `own` and read on `target`, from the last span backwards;
// the one at the first span is marked as the head of the walk.
std::vector<HistoryOption> cyrillic_rule_scan(const SentenceRequest& request, const std::vector<WordSpan>& spans,
                                              const SentenceWord& word, const DecodedLayout& own,
                                              const DecodedLayout& target, const NeverWords& never_words);

// One span typed on `own` and read on `target`; a record of its text alone when `own` cannot type it.
HistoryOption cyrillic_context_record(std::string_view text, const WordSpan& span, const DecodedLayout& own,
                                      const std::unordered_map<char32_t, KeyCode>& own_alphabet,
                                      const DecodedLayout& target, const NeverWords& never_words);

// Converts the words of the region that their neighbours read in the other Cyrillic language, and
// names that layout to switch to when the last word, typed on the active layout, calls for it.
std::optional<std::string> cyrillic_rule(const SentenceState& state, const std::vector<WordSpan>& region,
                                         std::vector<SentenceEdit>& edits);

}  // namespace pelko::layout_fix
