/*
 * Turns one repair into a list of key records, Backspaces first and then the text, and hands it to
 * the system in a single call.
 */
#include "SmartKeyboard/IKeystrokePoster.h"

#include <vector>

#include "Windows/KeyboardWatcher.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// Applications take a line break and a tab from the Enter and Tab keys, not as typed characters.
INPUT Keystroke(QChar unit, bool down) {
  if (unit == QLatin1Char('\n')) return SmartKeyboardKeystrokes::Key(VK_RETURN, down, false);
  if (unit == QLatin1Char('\t')) return SmartKeyboardKeystrokes::Key(VK_TAB, down, false);
  return SmartKeyboardKeystrokes::UnicodeKey(unit.unicode(), down);
}

}  // namespace

unsigned SmartKeyboardKeystrokeSender::PostEdit(int backspaces, const QString& text) {
  std::vector<INPUT> records;
  // Two Backspaces and "a\n" make eight records, a press and a release for each of the four
  // keystrokes.
  for (int i = 0; i < backspaces; ++i) {
    records.push_back(SmartKeyboardKeystrokes::Key(VK_BACK, true, false));
    records.push_back(SmartKeyboardKeystrokes::Key(VK_BACK, false, false));
  }
  // Goes by UTF-16 units, so an emoji outside the basic plane is sent as two surrogates.
  for (const QChar unit : text) {
    records.push_back(Keystroke(unit, true));
    records.push_back(Keystroke(unit, false));
  }
  if (records.empty()) return 0;
  return NativeMethods::SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
}
