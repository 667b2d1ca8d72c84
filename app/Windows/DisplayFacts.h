#pragma once

#include <QtCore/QString>

#include "Foundation/CoreBridge/Interface.h"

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
  // The system's localised spelling ("5.00 MB"); "" for a negative count; whole mebibytes as a
  // bare number when the system's formatter fails.
  static QString Spell(qint64 bytes);
};
