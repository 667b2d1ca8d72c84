#pragma once

#include <QtCore/QString>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/Strings.h"

// Display facts the program's windows read; callable from any thread.
class DisplayPreferences {
 public:
  // True only when the system answers that client-area animations are off.
  static bool MotionReduced();
  // The cursor in screen pixels; (0, 0) when the system refuses.
  static CoreBridge::Point CursorNow();
};

class Screen {
 public:
  // The cursor in screen pixels; throws SystemFailureException when the system refuses.
  static CoreBridge::Point CursorPosition();
};

class ByteSize {
 public:
  // The count in the interface's language, three significant digits in the largest unit that keeps
  // the number at 1 or above ("512 bytes", "1.50 KB", "118 MB"; "1,50 КБ"); "" for a negative count.
  // The system's formatter is not asked: it speaks the system's language, not the interface's.
  static QString Spell(qint64 bytes, const Strings& strings);
};
