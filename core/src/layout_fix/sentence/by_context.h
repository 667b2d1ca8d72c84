#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// Moves the words that their own decision kept to the language the sentence has settled: a word with a
// single partner among `context_languages`, a word with a frequent short reading that follows its
// nearest decisive neighbour, and a lone capital that opens the sentence before a converted word.
// Appends to `edits`; a candidate look-up or word request that does not read throws.
void by_context_rule(const SentenceState& state, const std::vector<WordSpan>& region,
                     const std::set<std::uint8_t>& context_languages, bool head, std::vector<SentenceEdit>& edits);

}  // namespace pelko::layout_fix
