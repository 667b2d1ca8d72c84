/*
 * Turns each press or release into a SendInput call of its own with one zero-filled INPUT, so a
 * combination of three keys makes six calls, releases mirroring the presses.
 */
#include "SelfTest/KeySend.h"

#include "Windows/Win32/NativeMethods.h"

void KeySend::keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.u.ki.wVk = virtualKey;
  input.u.ki.wScan = scanCode;
  input.u.ki.dwFlags = flags;
  input.u.ki.dwExtraInfo = extraInfo;
  NativeMethods::SendInput(1, &input, sizeof(INPUT));
}

void KeySend::Combo(BYTE first, BYTE second, BYTE third) {
  for (BYTE key : {first, second, third}) keybd_event(key, 0, 0, 0);
  for (BYTE key : {third, second, first}) keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}
