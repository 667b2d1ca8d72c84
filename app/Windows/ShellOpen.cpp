#include "Windows/ShellOpen.h"

#include "Windows/Win32/NativeMethods.h"

bool ShellOpen(const QString& target) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"open";
  info.lpFile = reinterpret_cast<LPCWSTR>(target.utf16());
  info.nShow = SW_SHOWNORMAL;
  return NativeMethods::ShellExecuteExW(&info) != 0;
}
