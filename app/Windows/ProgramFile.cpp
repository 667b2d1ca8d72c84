#include "Windows/ProgramFile.h"

#include <string>

#include "Windows/Win32/NativeMethods.h"

QString ProgramFilePath() {
  constexpr DWORD capacity = 32768;  // the longest path the system gives
  std::u16string buffer(capacity, u'\0');
  const DWORD length = NativeMethods::GetModuleFileNameW(nullptr, buffer.data(), capacity);
  return length == 0 || length >= capacity ? QString() : QString::fromUtf16(buffer.data(), length);
}
