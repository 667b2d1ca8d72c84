#pragma once

#include "Windows/Win32/Win32Types.h"

class QQuickItem;

// Whether a keyboard lesson's practice field has the keyboard focus in the window in front: what is
// typed there is the lesson's to decide, so the running smart keyboard stays out of it. The lesson
// marks its field on the UI thread; the smart keyboard asks from its own thread.
class DemoKeyboardPracticeFocus {
 public:
  // The field has the focus in its window, or has lost it (and so when it goes).
  static void Mark(const QQuickItem& field, bool focused);
  static bool InFront();
};
