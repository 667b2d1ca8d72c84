#pragma once

#include <QtCore/QString>

#include "Windows/Win32/Win32Types.h"

// The address in a browser window's address bar, read through UI Automation.
namespace BrowserAddress {

// The empty text when no address bar with an address was found.
QString Of(HWND window);

}  // namespace BrowserAddress
