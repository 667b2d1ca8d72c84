#include "SmartKeyboard/SmartKeyboardReplacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Foundation/AppLog.h"
#include "Windows/KeyHold.h"

namespace {

// Asks every 20 ms for about 2 s, as the dictation's insertion waits; stops early once the edit is
// no longer meant. Runs on the smart keyboard's own thread, which has nothing else to do meanwhile.
bool ModifiersReleased(const std::function<bool()>& meant) {
  for (int waited = 0; HeldModifiers::Any(); waited += 20) {
    if (waited >= 2000) {
      AppLog::Note(QStringLiteral("Smart Keyboard: правка не сделана — модификаторы не отпущены"));
      return false;
    }
    if (!meant()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Enter and Tab may do more than type (send a form, run a command, move the focus on, and the rest
// of the text lands in the next field): an edit that types one of them is made only where the
// field shows the text it replaces. A selection typed over shows nothing to check.
bool TypesEnterOrTab(const SmartKeyboardReplacer::Edit& edit) {
  return edit.Text.contains(QLatin1Char('\n')) || edit.Text.contains(QLatin1Char('\t'));
}

}  // namespace

bool SmartKeyboardReplacer::Replace(const Edit& edit, bool verify, const std::function<bool()>& meant) {
  if (!ModifiersReleased(meant)) return false;
  using Check = SmartKeyboardRangeSelector::Check;
  const bool confirm = TypesEnterOrTab(edit);
  if (confirm || (verify && !edit.Expected.isEmpty())) {
    const Check check = edit.Expected.isEmpty() ? Check::Unreadable : ranges_.Before(edit.Expected);
    if (confirm && check != Check::Matches) {
      AppLog::Note(QStringLiteral("Smart Keyboard: правка с Enter или Tab не сделана — поле не показывает заменяемый текст"));
      return false;
    }
    if (check == Check::Differs) return false;
  }
  // Asked last, right before the keys go out: the field's read takes a while, and the user may
  // click into another window meanwhile.
  if (!meant()) return false;
  const auto records = static_cast<unsigned>(2 * (edit.DeleteCount + edit.Text.size()));
  return keystrokes_.PostEdit(edit.DeleteCount, edit.Text) == records;
}

bool SmartKeyboardReplacer::SwitchLayout(const QString& layoutId, const std::vector<KeyboardLayouts::Layout>& installed) {
  const auto layout = std::find_if(installed.begin(), installed.end(),
                                   [&](const KeyboardLayouts::Layout& candidate) { return candidate.Id == layoutId; });
  return layout != installed.end() && KeyboardLayouts::RequestSwitch(*layout);
}
