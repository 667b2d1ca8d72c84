#include "Windows/DisplayFacts.h"

#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/NativeMethods.h"

bool DisplayPreferences::MotionReduced() {
  BOOL animations = 1;
  return NativeMethods::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0) && !animations;
}

CoreBridge::Point DisplayPreferences::CursorNow() {
  POINT point{};
  if (!NativeMethods::GetCursorPos(&point)) return {};
  return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

CoreBridge::Point Screen::CursorPosition() {
  POINT point{};
  if (!NativeMethods::GetCursorPos(&point)) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("GetCursorPos отказал"),
                                                   static_cast<std::int32_t>(NativeMethods::GetLastError()));
  }
  return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

QString ByteSize::Spell(qint64 bytes) {
  if (bytes < 0) return {};
  WCHAR buffer[64] = {};
  if (NativeMethods::StrFormatByteSizeEx(static_cast<ULONGLONG>(bytes), SFBS_FLAGS_ROUND_TO_NEAREST_DISPLAYED_DIGIT,
                                         buffer, 64) >= 0) {
    return QString::fromUtf16(buffer);
  }
  return QString::number(bytes / 1024 / 1024);
}
