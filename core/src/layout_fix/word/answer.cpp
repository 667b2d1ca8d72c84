/*
 * Builds the edits the host applies to the text and holds the tests that weigh a layout conversion
 * against an ordinary typo. Replacements share one builder, which derives the forward edit and its
 * undo from the same pair of texts, so the two cannot drift apart. The functions only read
 * `WordRuleState`; its readings, options and host replies must be filled in before they are
 * called.
 */
#include "layout_fix/word/answer.h"

#include <algorithm>

#include "layout_fix/score/tables.h"
#include "layout_fix/score/trigram.h"
#include "layout_fix/layout_fix/language.h"
#include "layout_fix/word_shape/word_shape.h"
#include "text/code_points.h"
#include "text/utf8.h"

namespace pelko::layout_fix {
namespace {

// Measured in trigram score, where lower is better: a correction at 25 loses to a conversion at
// 14, a gap of 11, but not to one at 16, a gap of 9.
constexpr float clearly_better = 10.0f;


// Delete counts are in UTF-16 units, so a character outside the basic plane counts as two.
// Replacing 5 units with 4 deletes 5 going forward and 4 on undo.
json::Value edit(const std::string& old_text, const std::string& new_text, const json::Value& switch_to,
                 const json::Value& undo_switch_to) {
  return {{"action", "replace"},
          {"deleteCount", text::utf16_length(old_text)},
          {"text", new_text},
          {"switchTo", switch_to},
          {"undo", {{"deleteCount", text::utf16_length(new_text)}, {"switchTo", undo_switch_to}, {"text", old_text}}}};
}

// Counts code points, not bytes: three Cyrillic letters take six bytes in UTF-8 but count as
// three.
std::size_t char_count(std::string_view text) { return text::to_code_points(text).size(); }

}  // namespace

json::Value replace_answer(const WordRuleState& state, const std::optional<LookBackResult>& look_back,
                           const std::string& replacement, const std::string& layout_id) {
  if (!look_back) return edit(state.typed_text, replacement, layout_id, state.active_layout_id);
  // The deletion runs back from the end of the typed word, so `old_text` must reach right up to
  // it. Six earlier units and a five-unit word delete eleven.
  json::Value answer =
      edit(look_back->old_text + state.typed_text, look_back->new_text + replacement, layout_id, state.active_layout_id);
  // Present only when earlier words were changed too.
  answer["historyUsed"] = static_cast<std::uint64_t>(look_back->count);
  return answer;
}

json::Value text_edit_answer(const std::string& old_text, const std::string& new_text) {
  return edit(old_text, new_text, nullptr, nullptr);
}

// When the look-back finds nothing to convert, only the current word is replaced.
json::Value option_replace_answer(const WordRuleState& state, const WordOption& option) {
  const auto look_back = look_back_conversion(state.history_match, option.layout_id, option.language,
                                              state.active_language, state.known_flags, true);
  return replace_answer(state, look_back, option.replacement, option.layout_id);
}

std::optional<json::Value> context_answer(const WordRuleState& state) {
  if (!state.context) return std::nullopt;
  const ContextDecision decision = context_choose_layout(*state.context, state.history_match, state.known_flags);
  switch (decision.kind) {
    case ContextDecision::Kind::none: return std::nullopt;
    case ContextDecision::Kind::replace_word:
      return replace_answer(state, std::nullopt, state.context->replacement, state.context->layout_id);
    case ContextDecision::Kind::replace_with_history:
      // The current word is put back as typed; only the earlier words change, along with the
      // layout.
      return replace_answer(state, decision.history, state.typed_text, state.context->layout_id);
    case ContextDecision::Kind::switch_layout:
      // No text changes here, so the answer has no "undo".
      return json::Value{{"action", "switchLayout"}, {"switchTo", state.context->layout_id}};
  }
  return std::nullopt;
}

// The missing reply is tested first, so 2 always means the host gave none. An English reading with
// a badly placed apostrophe gives 0 even if the host knows it.
int option_known_answer(const WordRuleState& state, const WordOption& option) {
  const auto known = known_flag(state.known_flags, option.language, option.converted_form);
  if (!known) return 2;
  if (option.language == en && !english_apostrophe_ok(option.converted_form)) return 0;
  return *known ? 1 : 0;
}

// Works in two passes: the first needs one reading of 3 or 4 characters whose correction differs
// by one neighbouring key, the second looks for a known conversion that beats a correction.
bool typo_correction_preferred(const WordRuleState& state) {
  const auto slip = std::find_if(state.check_list.begin(), state.check_list.end(), [&](const TaggedWord& entry) {
    const std::size_t length = char_count(entry.second);
    if (length < 3 || length > 4) return false;
    const auto correction = state.corrections.find(entry);
    const auto positions = state.checks.find(entry);
    return correction != state.corrections.end() && positions != state.checks.end() &&
           one_adjacent_key_apart(text::to_code_points(entry.second), positions->second,
                                  text::to_code_points(correction->second), state.letter_keys);
  });
  if (slip == state.check_list.end()) return false;
  // Every corrected reading is compared here, not just the slip found above, and one clear win for
  // a conversion is enough to reject the correction.
  for (const auto& entry : state.check_list) {
    const auto correction = state.corrections.find(entry);
    if (correction == state.corrections.end()) continue;
    const TrigramScore score = word_trigram_score(entry.first, text::to_code_points(correction->second));
    // Without a score there is nothing to compare, so such a correction cannot lose.
    if (state.options.empty() || score.no_score) continue;
    for (const auto& option : state.options) {
      if (option_known_answer(state, option) == 1 && score.mean - option.converted_score >= clearly_better) return false;
    }
  }
  return true;
}

bool reading_known_or_technical(const WordRuleState& state) {
  return std::any_of(state.check_list.begin(), state.check_list.end(), [&](const TaggedWord& entry) {
    const auto known = known_flag(state.known_flags, entry.first, entry.second);
    // A word of one or two characters does not count on the host's word alone; it has to be a
    // technical one.
    return (char_count(entry.second) > 2 && known == true) ||
           is_technical_short_word(entry.first, text::to_code_points(entry.second));
  });
}

}  // namespace pelko::layout_fix
