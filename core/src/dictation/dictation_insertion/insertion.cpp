/*
 * Maps an insertion result to its feedback and works out the selection to restore, both from the
 * arguments alone.
 */
#include "dictation/dictation_insertion/insertion.h"

namespace pelko::dictation_insertion {

InsertionFeedback insertion_feedback(InsertionResult result, bool has_paste_last_hotkey) {
  switch (result) {
    case InsertionResult::pasted: return {std::nullopt, true, InsertionResult::pasted};
    case InsertionResult::clipboard_only:
      return {has_paste_last_hotkey ? "hud.insertNoField" : "hud.insertClipboardOnly", true,
              InsertionResult::clipboard_only};
    // Of the four results, only this one does not remember the text.
    case InsertionResult::blocked_by_secure_input: return {"hud.insertSecureInput", false, std::nullopt};
    case InsertionResult::failed: return {"hud.insertFailed", true, std::nullopt};
  }
  return {};
}

Selection end_insert_selection(Selection before, std::uint64_t old_length, std::uint64_t inserted_length) {
  // With old length 10 and 5 inserted, a caret at 10 or beyond goes to 15; one at 9 stays.
  if (before.length == 0 && before.start >= old_length) return {old_length + inserted_length, 0};
  return before;
}

}  // namespace pelko::dictation_insertion
