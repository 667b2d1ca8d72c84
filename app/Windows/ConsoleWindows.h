#pragma once

#include "Windows/Win32/Win32Types.h"

// Consoles and terminals: a Ctrl+C there interrupts the running command instead of copying, so
// the program types into them rather than pasting and never copies from them.
namespace ConsoleWindows {

// The window is a classic console or a terminal's host window.
bool IsConsoleOrTerminal(HWND window);

}  // namespace ConsoleWindows
