#pragma once

#include <QtCore/QString>

// Opens a file, a folder or an address with the handler the system has for it (a folder opens in
// the file manager). False when the system refused; `NativeMethods::GetLastError` then tells why.
bool ShellOpen(const QString& target);
