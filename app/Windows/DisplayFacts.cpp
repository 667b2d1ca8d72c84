#include "Windows/DisplayFacts.h"

#include <QtCore/QLocale>

#include <cmath>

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

QString ByteSize::Spell(qint64 bytes, const Strings& strings) {
  if (bytes < 0) return {};
  QLocale figures(strings.get_Language());
  figures.setNumberOptions(QLocale::OmitGroupSeparator);
  if (bytes < 1024) return strings.Counted(bytes, QStringLiteral("size.bytes")).arg(figures.toString(bytes));
  static const char* const kUnits[] = {"size.kilobytes", "size.megabytes", "size.gigabytes",
                                       "size.terabytes", "size.petabytes", "size.exabytes"};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  while (value >= 1024.0 && unit < 5) {
    value /= 1024.0;
    ++unit;
  }
  const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
  const double scale = std::pow(10.0, decimals);
  return strings.get_Item(QString::fromLatin1(kUnits[unit])).arg(figures.toString(std::round(value * scale) / scale, 'f', decimals));
}
