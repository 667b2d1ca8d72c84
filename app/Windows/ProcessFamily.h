#pragma once

#include <QtCore/QString>

#include <utility>

#include "Windows/Win32/Win32Types.h"

// The root process of a program made of several processes: a browser's helpers climb to its main
// process, an embedded web view to the application hosting it.
namespace ProcessFamily {

// (executable file name, root process id).
std::pair<QString, DWORD> Root(DWORD processId);

}  // namespace ProcessFamily
