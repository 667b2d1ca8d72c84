#pragma once

#include <QtCore/QString>

#include <functional>
#include <vector>

#include "SmartKeyboard/IKeystrokePoster.h"
#include "SmartKeyboard/SmartKeyboardSources.h"
#include "Windows/KeyboardLayouts.h"

// Types a repair over the text just before the caret and switches the layout of the application
// in front. A repair is all or nothing: when the field no longer ends with the text to replace,
// or the system refuses the keystrokes, the user's text stays as it was.
class SmartKeyboardReplacer {
 public:
  struct Edit {
    QString Expected;  // the text just before the caret that the edit replaces
    int DeleteCount = 0;
    QString Text;
  };

  SmartKeyboardReplacer(IKeystrokePoster& keystrokes, SmartKeyboardRangeSelector& ranges)
      : keystrokes_(keystrokes), ranges_(ranges) {}

  // Waits first, as the dictation's insertion does, until the user has let go of every modifier:
  // the keys of a held combination would turn Backspace and letters into the application's
  // commands. `verify` reads the field next; a field that cannot be read is trusted to hold what
  // was typed, unless the edit types Enter or Tab. `meant` then tells, right before the keys go
  // out, whether the edit is still meant for the field in front; when it is not, nothing is typed.
  bool Replace(const Edit& edit, bool verify, const std::function<bool()>& meant);
  // Asks the application in front to switch to the installed layout of the id.
  bool SwitchLayout(const QString& layoutId, const std::vector<KeyboardLayouts::Layout>& installed);

 private:
  IKeystrokePoster& keystrokes_;
  SmartKeyboardRangeSelector& ranges_;
};
