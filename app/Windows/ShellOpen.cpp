#include "Windows/ShellOpen.h"

#include "Windows/Win32/NativeMethods.h"

bool ShellOpen(const QString& target) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"open";
  info.lpFile = reinterpret_cast<LPCWSTR>(target.utf16());
  info.nShow = SW_SHOWNORMAL;
  // No process handle is asked for, so none is left to release.
  return NativeMethods::ShellExecuteExW(&info) != 0;
}
