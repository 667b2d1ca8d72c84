#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "Windows/Win32/Win32Types.h"

// Captures a window into a 32-bit bitmap file and judges whether the capture holds a picture; tells
// which window is really on top at a window's centre. Every answer is a report text: a missing,
// hidden or undrawable window never throws; a file that cannot be written also fails the run.
class SurfaceSnapshot {
 public:
  SurfaceSnapshot() = delete;

  // What the window draws itself.
  static QString Take(HWND window, const QString& path);
  // What the screen shows in the window's rectangle.
  static QString TakeFromScreen(HWND window, const QString& path);
  static QString WhoIsOnTop(HWND window);

  // Distinct colours (blue, green, red; the fourth byte ignored) of 4-byte pixels, up to `limit`.
  static int CountColours(const QByteArray& pixels, int limit);
  // The bitmap's pixels top to bottom, every one opaque; none when no line was copied.
  static std::optional<QByteArray> ReadPixels(HDC memory, HBITMAP bitmap, int width, int height);
  // Throws a std::runtime_error saying why when the file cannot be written.
  static void WriteBitmapFile(const QString& path, const QByteArray& pixels, int width, int height);
};
