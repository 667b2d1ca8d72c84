#pragma once

#include <string_view>
#include <vector>

#include "json/value.h"
#include "layout_fix/history/history.h"
#include "layout_fix/layout_fix/layout.h"
#include "layout_fix/sentence/last_sentence.h"
#include "layout_fix/sentence/request.h"
#include "layout_fix/sentence/state.h"

namespace pelko::layout_fix {

// The Latin letters a character looks like; empty when it looks like none.
std::string_view confusable_lookalike(char32_t c);

// A word typed on no single layout, a letter or two of the other script in it: repaired letter by
// letter, its spellings sent for look-up, and replaced once the repair is the only real word of them.
void confusables_rule(const SentenceRequest& request, const WordSpan& span, const std::vector<DecodedLayout>& layouts,
                      const std::vector<std::size_t>& layout_order, const KnownFlags& known, json::Value& checks,
                      std::vector<SentenceEdit>& edits);

}  // namespace pelko::layout_fix
