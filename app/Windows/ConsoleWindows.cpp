#include "Windows/ConsoleWindows.h"

#include "Windows/Win32/NativeMethods.h"

namespace ConsoleWindows {

bool IsConsoleOrTerminal(HWND window) {
  const QString cls = NativeMethods::WindowClass(window);
  return cls == u"ConsoleWindowClass" || cls == u"CASCADIA_HOSTING_WINDOW_CLASS";
}

bool IsClassicConsole(HWND window) { return NativeMethods::WindowClass(window) == u"ConsoleWindowClass"; }

}  // namespace ConsoleWindows
