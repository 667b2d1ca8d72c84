#pragma once

#include "Windows/Win32/Win32Types.h"

// Consoles and terminals: a Ctrl+C there interrupts the running command instead of copying, so
// the program never copies from them; the classic console also takes no Ctrl+V, so text is typed
// into it. A terminal's host pastes as any window does.
namespace ConsoleWindows {

// The window is a classic console or a terminal's host window.
bool IsConsoleOrTerminal(HWND window);

// The window is a classic console (its class exactly "ConsoleWindowClass").
bool IsClassicConsole(HWND window);

}  // namespace ConsoleWindows
