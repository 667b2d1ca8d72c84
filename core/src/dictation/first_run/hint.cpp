/*
 * Works out the prompts as a narrowing chain: the panel needs the menu row, which in turn needs
 * the completion line.
 */
#include "dictation/first_run/hint.h"

namespace pelko::first_run {

Hint first_dictation_hint(const HintState& state) {
  Hint hint;
  hint.completion_line = state.eligible && !state.has_dictated;
  hint.menu_row = hint.completion_line && !state.onboarding_open;
  hint.panel = hint.menu_row && state.model_ready && !state.dictation_active && !state.panel_shown;
  return hint;
}

}  // namespace pelko::first_run
