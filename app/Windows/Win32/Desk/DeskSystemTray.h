#pragma once

#include <QtCore/QString>

#include "Windows/Win32/Desk/DeskShell.h"

class QSystemTrayIcon;

// The notification area of the user's own desktop. When one is there, the desk's tray icons show
// in it too: the same tooltip, icon and balloons, and the user's clicks come back to the program
// as the icon's callback messages, as Windows sends them. Without a notification area only the
// desk's record exists. Every call may come from any thread; the icons live on the application's
// thread.
namespace desk::system_tray {

// A Qt application with widgets runs, and the desktop has a notification area (or a test asked
// for the icons to be made all the same).
bool Shown();
// Tests: make the icons even where the desktop has no notification area (they stay invisible).
void ForceFor(bool forced);

// `iconSource` as the desk names icons: "file:<path>" or "system:<id>".
void Show(HWND window, UINT id, UINT callbackMessage, const std::u16string& tip, const std::u16string& iconSource);
void ShowBalloon(HWND window, UINT id, const Balloon& balloon);
void Remove(HWND window, UINT id);
void RemoveAll();
// The icon made for the window's icon, for tests; null when none.
QSystemTrayIcon* IconOf(HWND window, UINT id);

}  // namespace desk::system_tray
