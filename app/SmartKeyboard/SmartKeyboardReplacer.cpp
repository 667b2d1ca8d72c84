#include "SmartKeyboard/SmartKeyboardReplacer.h"

#include <algorithm>

bool SmartKeyboardReplacer::Replace(const Edit& edit, bool verify) {
  if (verify && !edit.Expected.isEmpty() && ranges_.Before(edit.Expected) == SmartKeyboardRangeSelector::Check::Differs) {
    return false;
  }
  const auto records = static_cast<unsigned>(2 * (edit.DeleteCount + edit.Text.size()));
  return keystrokes_.PostEdit(edit.DeleteCount, edit.Text) == records;
}

bool SmartKeyboardReplacer::SwitchLayout(const QString& layoutId, const std::vector<KeyboardLayouts::Layout>& installed) {
  const auto layout = std::find_if(installed.begin(), installed.end(),
                                   [&](const KeyboardLayouts::Layout& candidate) { return candidate.Id == layoutId; });
  return layout != installed.end() && KeyboardLayouts::RequestSwitch(*layout);
}
