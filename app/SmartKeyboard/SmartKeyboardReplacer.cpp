#include "SmartKeyboard/SmartKeyboardReplacer.h"

#include <algorithm>

namespace {

// Enter and Tab may do more than type (send a form, run a command, move the focus on): an edit that
// deletes text and types one of them again is made only where the field shows the text it deletes.
bool RetypesEnterOrTab(const SmartKeyboardReplacer::Edit& edit) {
  return edit.DeleteCount > 0 && (edit.Text.contains(QLatin1Char('\n')) || edit.Text.contains(QLatin1Char('\t')));
}

}  // namespace

bool SmartKeyboardReplacer::Replace(const Edit& edit, bool verify) {
  using Check = SmartKeyboardRangeSelector::Check;
  const bool confirm = RetypesEnterOrTab(edit);
  if (confirm || (verify && !edit.Expected.isEmpty())) {
    const Check check = edit.Expected.isEmpty() ? Check::Unreadable : ranges_.Before(edit.Expected);
    if (check == Check::Differs || (confirm && check != Check::Matches)) return false;
  }
  const auto records = static_cast<unsigned>(2 * (edit.DeleteCount + edit.Text.size()));
  return keystrokes_.PostEdit(edit.DeleteCount, edit.Text) == records;
}

bool SmartKeyboardReplacer::SwitchLayout(const QString& layoutId, const std::vector<KeyboardLayouts::Layout>& installed) {
  const auto layout = std::find_if(installed.begin(), installed.end(),
                                   [&](const KeyboardLayouts::Layout& candidate) { return candidate.Id == layoutId; });
  return layout != installed.end() && KeyboardLayouts::RequestSwitch(*layout);
}
