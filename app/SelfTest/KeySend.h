#pragma once

#include "Windows/Win32/Win32Types.h"

// Synthesised key presses, as the user's keyboard would make them.
class KeySend {
 public:
  KeySend() = delete;

  // One key event through Windows' input queue; the error Windows leaves stays the thread's last
  // error.
  static void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);
  // Down the first, second and third key, then up the third, second and first, without pauses.
  static void Combo(BYTE first, BYTE second, BYTE third);
};
