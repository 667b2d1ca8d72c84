#pragma once

#include "dictation/dictation_settings/settings.h"

namespace pelko::dictation_settings {

// The hold combinations kept apart from the action combinations and from each other; a hold
// combination that would clash, or that has neither modifiers nor a key of its own, becomes empty.
KeyCombo settle_hold_plain(const KeyCombo& hold, const ActionCombos& actions);
KeyCombo settle_hold_translated(const KeyCombo& hold, const ActionCombos& actions, const KeyCombo& hold_plain);

// Later action combinations equal to an earlier one become empty, in the order plain,
// translated, copy last, prompt, report last.
void make_actions_distinct(ActionCombos& actions);

}  // namespace pelko::dictation_settings
