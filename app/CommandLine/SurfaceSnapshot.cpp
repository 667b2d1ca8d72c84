/*
 * Copies a window's picture into a memory bitmap, saves it as a BMP file and words the outcome as
 * a line of text. Take and TakeFromScreen both run through Snapshot, which checks the window, owns
 * the capture and turns exceptions into text; they differ in how they fill the bitmap. Keep then
 * reads the pixels, writes the file and judges the picture by its number of colours. WhoIsOnTop
 * needs no capture and only queries window handles.
 */
#include "CommandLine/SurfaceSnapshot.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <functional>
#include <stdexcept>
#include <unordered_set>

#include "CommandLine/EnduranceRun.h"
#include "Speech/FailureTypeName.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"

namespace {

// Counting stops here, so a rich picture is reported as "64+" and not with its true number.
constexpr int kColourLimit = 64;
// 14 bytes of file header and 40 of BITMAPINFOHEADER; the pixels follow directly.
constexpr int kHeaderBytes = 54;

// A screen-compatible bitmap of the window's size selected into a memory context, released in
// reverse order whatever happens to the capture.
class Capture {
 public:
  // The steps build on one another. The bitmap is made from the screen context because a new
  // memory context holds a monochrome one, and a bitmap compatible with that would have no
  // colours.
  Capture(int width, int height)
      : screen_(NativeMethods::GetDC(nullptr)),
        memory_(NativeMethods::CreateCompatibleDC(screen_)),
        bitmap_(NativeMethods::CreateCompatibleBitmap(screen_, width, height)),
        previous_(NativeMethods::SelectObject(memory_, bitmap_)) {}
  ~Capture() {
    // The former object goes back first, since GDI does not delete a bitmap that is still selected
    // into a context.
    NativeMethods::SelectObject(memory_, previous_);
    NativeMethods::DeleteObject(bitmap_);
    NativeMethods::DeleteDC(memory_);
    NativeMethods::ReleaseDC(nullptr, screen_);
  }
  // A copy would release the same handles a second time.
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  HDC Screen() const { return screen_; }
  HDC Memory() const { return memory_; }
  HBITMAP Bitmap() const { return bitmap_; }

 private:
  // Members are initialised in this order, whatever the constructor's list says: `memory_` needs
  // `screen_`, and `previous_` needs both `memory_` and `bitmap_`.
  HDC screen_;
  HDC memory_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

QString Size(int width, int height) { return QStringLiteral("%1×%2").arg(width).arg(height); }

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// The checks both snapshots begin with, then `draw` into a capture of the window's rectangle; the
// report text either way.
QString Snapshot(HWND window, const std::function<QString(const Capture&, const RECT&)>& draw) {
  if (window == nullptr) return QStringLiteral("дескриптора у окна нет");
  RECT rect{};
  if (!NativeMethods::GetWindowRect(window, &rect)) return QStringLiteral("GetWindowRect отказал");
  if (Width(rect) <= 0 || Height(rect) <= 0) return QStringLiteral("размер окна ") + Size(Width(rect), Height(rect));
  const Capture capture(Width(rect), Height(rect));
  try {
    return draw(capture, rect);
  } catch (const std::exception& failure) {
    // Reached when `draw` throws, as WriteBitmapFile does on a failed write. The loss is passed on
    // to EnduranceRun because the caller gets nothing but text.
    EnduranceRun::SnapshotLost(QString::fromUtf8(failure.what()));
    return QStringLiteral("не снялся: %1: %2").arg(FailureTypeName(failure), QString::fromUtf8(failure.what()));
  }
}

// Reads, writes and counts the capture's colours, then says what the capture holds; `picture`
// words the verdict of more than 3 colours.
QString Keep(const Capture& capture, const RECT& rect, const QString& path, const QString& picture) {
  const std::optional<QByteArray> pixels =
      SurfaceSnapshot::ReadPixels(capture.Memory(), capture.Bitmap(), Width(rect), Height(rect));
  if (!pixels) return QStringLiteral("GetDIBits не отдал точки");
  // Written before the verdict, so a capture judged empty is on disk too and can be looked at.
  SurfaceSnapshot::WriteBitmapFile(path, *pixels, Width(rect), Height(rect));
  const int colours = SurfaceSnapshot::CountColours(*pixels, kColourLimit);
  // A window filled with one colour gives 1 and counts as empty, as do 2 and 3; from 4 on it is a
  // picture.
  const QString verdict = colours > 3 ? picture.arg(colours) : QStringLiteral("ПУСТО: цветов всего %1").arg(colours);
  // The three-argument form replaces all markers in one pass, so a "%2" inside the path is left as
  // it is.
  return QStringLiteral("%1 (%2, %3)").arg(path, Size(Width(rect), Height(rect)), verdict);
}

}  // namespace

QString SurfaceSnapshot::Take(HWND window, const QString& path) {
  return Snapshot(window, [&](const Capture& capture, const RECT& rect) {
    // Cleared so that a refusal that sets no code is reported as 0 and not with the code of an
    // earlier call.
    NativeMethods::SetLastError(0);
    // The flag asks for content composed on the GPU as well, which a plain PrintWindow can leave
    // black.
    if (!NativeMethods::PrintWindow(window, capture.Memory(), PW_RENDERFULLCONTENT)) {
      return QStringLiteral("PrintWindow отказал, код Windows %1").arg(NativeMethods::GetLastError());
    }
    return Keep(capture, rect, path, QStringLiteral("есть картинка, цветов %1+"));
  });
}

QString SurfaceSnapshot::TakeFromScreen(HWND window, const QString& path) {
  return Snapshot(window, [&](const Capture& capture, const RECT& rect) {
    // The source corner is in screen coordinates because the source is the whole screen's context.
    // Whatever covers the window at that moment is copied with it.
    NativeMethods::BitBlt(capture.Memory(), 0, 0, Width(rect), Height(rect), capture.Screen(), rect.left, rect.top, SRCCOPY);
    return Keep(capture, rect, path, QStringLiteral("цветов %1+"));
  });
}

QString SurfaceSnapshot::WhoIsOnTop(HWND window) {
  RECT rect{};
  if (!NativeMethods::GetWindowRect(window, &rect)) return QStringLiteral("GetWindowRect отказал");
  // Half the extent is added to the near edge, which also works left of the primary monitor: from
  // -1920 to 0 the centre is -960.
  const POINT centre{rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
  const QString point = QStringLiteral("%1,%2").arg(centre.x).arg(centre.y);
  const QString note = (NativeMethods::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0
                           ? QStringLiteral("стиль «поверх всех» стоит")
                           : QStringLiteral("СТИЛЯ «поверх всех» НЕТ");
  const HWND found = NativeMethods::WindowFromPoint(centre);
  if (found == window) return QStringLiteral("мы, в точке %1; %2").arg(point, note);
  if (found == nullptr) return QStringLiteral("в точке %1 окна нет вовсе; %2").arg(point, note);
  WCHAR name[128] = {};
  const int length = NativeMethods::GetClassNameW(found, name, 128);
  // GetClassNameW returns 0 when it fails, and the name is then empty in the text.
  return QStringLiteral("НЕ мы: %1 в точке %2; %3").arg(QString::fromUtf16(name, std::max(length, 0)), point, note);
}

int SurfaceSnapshot::CountColours(const QByteArray& pixels, int limit) {
  std::unordered_set<std::uint32_t> seen;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.constData());
  // Four bytes make a pixel, and an incomplete one at the end is ignored. The loop ends as soon as
  // the limit is reached; a limit of 0 gives 0.
  for (qsizetype i = 0; i + 3 < pixels.size() && static_cast<int>(seen.size()) < limit; i += 4) {
    // Blue 10, green 20 and red 30 become 10 + 5120 + 1966080 = 1971210. The bytes are read as
    // unsigned, since negative values would make different colours collide.
    seen.insert(bytes[i] + bytes[i + 1] * 256u + bytes[i + 2] * 65536u);
  }
  return static_cast<int>(seen.size());
}

std::optional<QByteArray> SurfaceSnapshot::ReadPixels(HDC memory, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height asks for the top row first. WriteBitmapFile stores the same sign, and the
  // two must change together or the file comes out upside down.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a row needs no padding: 800×600 takes 1,920,000 bytes. The cast comes before the
  // multiplication so that the product is not computed in int.
  QByteArray pixels(static_cast<qsizetype>(width) * height * 4, '\0');
  if (NativeMethods::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == 0) {
    return std::nullopt;
  }
  // GDI gives the fourth byte no meaning, and a viewer that takes it for alpha could show the
  // picture as transparent.
  for (qsizetype i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<char>(0xFF);
  return pixels;
}

void SurfaceSnapshot::WriteBitmapFile(const QString& path, const QByteArray& pixels, int width, int height) {
  QByteArray header(kHeaderBytes, '\0');
  const auto put32 = [&header](int at, std::int32_t value) { qToLittleEndian(value, header.data() + at); };
  const auto put16 = [&header](int at, std::int16_t value) { qToLittleEndian(value, header.data() + at); };
  header[0] = 'B';
  header[1] = 'M';
  // The size of the whole file, for 800×600 pixels 54 + 1,920,000 = 1,920,054.
  put32(2, static_cast<std::int32_t>(kHeaderBytes + pixels.size()));
  put32(10, kHeaderBytes);
  put32(14, 40);
  put32(18, width);
  put32(22, -height);
  // Planes and bits per pixel are 16-bit fields. The compression field at 30 keeps its zero, which
  // is BI_RGB; the other fields not set here stay zero too.
  put16(26, 1);
  put16(28, 32);
  put32(34, static_cast<std::int32_t>(pixels.size()));
  QFile file(path);
  // The conditions run from left to right, so nothing is written to a file that did not open, and
  // a short write counts as a failure.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(header) != header.size() ||
      file.write(pixels) != pixels.size()) {
    throw std::runtime_error(QStringLiteral("«%1» не записался: %2").arg(path, file.errorString()).toStdString());
  }
}
