/*
 * Settles conflicts between key combinations by emptying the loser. Actions are made distinct
 * first where that is wanted, then the plain hold is settled, then the translated hold, which is
 * compared with the plain one.
 */
#include "dictation/dictation_settings/hold_combos.h"

namespace pelko::dictation_settings {
namespace {

// Without modifiers, this key code counts as no key at all.
constexpr std::int64_t bare_hold_key_code = 53;

bool clashes_with_other_actions(const KeyCombo& hold, const ActionCombos& actions) {
  return hold == actions.copy_last || hold == actions.prompt || hold == actions.report_last;
}

KeyCombo unless_modifiers_missing(const KeyCombo& hold) { return hold.modifiers == 0 ? KeyCombo{} : hold; }

// A single key without modifiers is allowed here, unless it is the bare code above.
KeyCombo unless_bare(const KeyCombo& hold) {
  if (hold.modifiers == 0 && (!hold.key_code || *hold.key_code == bare_hold_key_code)) return {};
  return hold;
}

}  // namespace

KeyCombo settle_hold_plain(const KeyCombo& hold, const ActionCombos& actions) {
  if (clashes_with_other_actions(hold, actions) || hold == actions.translated) return {};
  // Sharing the combination of its own action is allowed, but only with modifiers: {49, 2} stays,
  // {49, 0} becomes empty.
  if (hold == actions.plain) return unless_modifiers_missing(hold);
  return unless_bare(hold);
}

KeyCombo settle_hold_translated(const KeyCombo& hold, const ActionCombos& actions, const KeyCombo& hold_plain) {
  if (clashes_with_other_actions(hold, actions) || hold == actions.plain) return {};
  if (!hold_plain.empty() && hold == hold_plain) return {};
  if (hold == actions.translated) return unless_modifiers_missing(hold);
  return unless_bare(hold);
}

void make_actions_distinct(ActionCombos& actions) {
  KeyCombo* ordered[] = {&actions.plain, &actions.translated, &actions.copy_last, &actions.prompt,
                         &actions.report_last};
  // The plain action is never emptied. If the first three are all {49, 2}, the second and third
  // are cleared.
  for (std::size_t later = 1; later < std::size(ordered); ++later) {
    if (ordered[later]->empty()) continue;
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (*ordered[later] == *ordered[earlier]) {
        *ordered[later] = {};
        break;
      }
    }
  }
}

}  // namespace pelko::dictation_settings
