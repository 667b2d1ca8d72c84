#include "Windows/Win32/Desk/DeskGdi.h"

#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/FailedCall.h"
#include "Windows/Win32/Desk/MirrorKeys.h"
#include "Windows/Win32/Win32Constants.h"

// Device contexts and bitmaps: a bitmap is 32-bit pixels; the screen shows the toolkit windows the
// desk mirrors, back to front, over black; desk-only windows draw nothing. A window prints itself
// through the toolkit's own rendering.

namespace desk {

namespace {

struct Context {
  bool memory = false;
  HWND window = nullptr;  // a window's context; none for the screen
  HBITMAP selected = nullptr;
};

// Handles are never reused within one desk; every desk shares these tables, and a desk made after a
// reset replaces what an earlier one left under the same handle.
std::mutex gdiMu;
std::map<HDC, Context> contexts;
std::map<HBITMAP, QImage> bitmaps;
template <class H>
H NewHandle() {
  std::lock_guard lock(Desktop::Current().mu);
  return Desktop::Current().NewHandle<H>();
}

// What a new memory context holds selected, as on Windows: a bitmap without pixels nobody deletes.
HBITMAP StockBitmap() {
  static const HBITMAP stock = NewHandle<HBITMAP>();
  return stock;
}

// What the toolkit draws for a mirrored window; none for another handle or another thread's window.
std::optional<QImage> Rendered(HWND window) {
  auto* quick = qobject_cast<QQuickWindow*>(MirroredWindow(window));
  if (quick == nullptr || quick->thread() != QThread::currentThread()) return std::nullopt;
  return quick->grabWindow().convertToFormat(QImage::Format_RGB32);
}

// The screen's pixels in `area` (screen coordinates).
QImage Screen(const QRect& area) {
  std::vector<std::pair<HWND, QRect>> shown;
  {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    for (auto it = desk.zOrder.rbegin(); it != desk.zOrder.rend(); ++it) {
      const Window* record = desk.FindWindow(*it);
      const auto rect = desk.foregroundRules.rects.find(*it);
      if (record == nullptr || !record->visible || rect == desk.foregroundRules.rects.end()) continue;
      const RECT& r = rect->second;
      shown.emplace_back(*it, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
  }
  QImage screen(area.size(), QImage::Format_RGB32);
  screen.fill(Qt::black);
  QPainter painter(&screen);
  for (const auto& [window, rect] : shown) {
    if (const std::optional<QImage> drawn = Rendered(window)) painter.drawImage(rect.topLeft() - area.topLeft(), *drawn);
  }
  return screen;
}

// The bitmap a memory context draws into; none (with the last error set) for anything else.
QImage* Target(HDC context) {
  const auto found = contexts.find(context);
  if (found == contexts.end() || !found->second.memory) {
    FailedCall(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const auto bitmap = bitmaps.find(found->second.selected);
  return bitmap == bitmaps.end() ? nullptr : &bitmap->second;
}

}  // namespace

std::optional<BOOL> DeleteBitmap(HBITMAP bitmap) {
  if (bitmap == StockBitmap()) return 1;
  std::lock_guard lock(gdiMu);
  if (!bitmaps.contains(bitmap)) return std::nullopt;
  const bool selected = std::any_of(contexts.begin(), contexts.end(), [bitmap](const auto& c) { return c.second.selected == bitmap; });
  if (selected) return 0;
  bitmaps.erase(bitmap);
  return 1;
}

HDC DeskUser32::GetDC(HWND window) {
  if (window != nullptr) {
    std::lock_guard lock(Desktop::Current().mu);
    if (Desktop::Current().FindWindow(window) == nullptr) {
      FailedCall(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  const HDC context = NewHandle<HDC>();
  std::lock_guard lock(gdiMu);
  contexts[context] = Context{false, window, nullptr};
  return context;
}

int DeskUser32::ReleaseDC(HWND, HDC context) {
  std::lock_guard lock(gdiMu);
  const auto found = contexts.find(context);
  if (found == contexts.end() || found->second.memory) return 0;
  contexts.erase(found);
  return 1;
}

BOOL DeskUser32::PrintWindow(HWND window, HDC context, UINT) {
  {
    std::lock_guard lock(Desktop::Current().mu);
    if (Desktop::Current().FindWindow(window) == nullptr) return FailedCall(ERROR_INVALID_WINDOW_HANDLE);
  }
  const std::optional<QImage> drawn = Rendered(window);
  std::lock_guard lock(gdiMu);
  QImage* target = Target(context);
  if (target == nullptr) return 0;
  if (drawn) QPainter(target).drawImage(0, 0, *drawn);
  return 1;
}

HDC DeskGdi32::CreateCompatibleDC(HDC context) {
  const HDC made = NewHandle<HDC>();
  std::lock_guard lock(gdiMu);
  if (context != nullptr && !contexts.contains(context)) {
    FailedCall(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  contexts[made] = Context{true, nullptr, StockBitmap()};
  return made;
}

HBITMAP DeskGdi32::CreateCompatibleBitmap(HDC context, int width, int height) {
  if (width <= 0 || height <= 0) {
    FailedCall(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HBITMAP made = NewHandle<HBITMAP>();
  std::lock_guard lock(gdiMu);
  if (!contexts.contains(context)) {
    FailedCall(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  QImage pixels(width, height, QImage::Format_RGB32);
  pixels.fill(Qt::black);
  // A desk made after a reset hands out the same handle values again: a bitmap left behind by an
  // earlier desk under this handle gives way to the new one.
  bitmaps.insert_or_assign(made, std::move(pixels));
  return made;
}

HGDIOBJ DeskGdi32::SelectObject(HDC context, HGDIOBJ object) {
  const auto bitmap = static_cast<HBITMAP>(object);
  std::lock_guard lock(gdiMu);
  const auto found = contexts.find(context);
  const bool known = bitmap == StockBitmap() || bitmaps.contains(bitmap);
  // A bitmap can be selected into one memory context at a time.
  const bool elsewhere = std::any_of(contexts.begin(), contexts.end(), [&](const auto& c) {
    return c.first != context && bitmap != StockBitmap() && c.second.selected == bitmap;
  });
  if (found == contexts.end() || !found->second.memory || !known || elsewhere) return nullptr;
  return std::exchange(found->second.selected, bitmap);
}

BOOL DeskGdi32::DeleteDC(HDC context) {
  std::lock_guard lock(gdiMu);
  const auto found = contexts.find(context);
  if (found == contexts.end() || !found->second.memory) return FailedCall(ERROR_INVALID_HANDLE);
  contexts.erase(found);
  return 1;
}

int DeskGdi32::GetDIBits(HDC context, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  std::lock_guard lock(gdiMu);
  const auto found = bitmaps.find(bitmap);
  if (!contexts.contains(context) || found == bitmaps.end() || info == nullptr || usage != DIB_RGB_COLORS ||
      info->bmiHeader.biSize != sizeof(BITMAPINFOHEADER)) {
    FailedCall(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const QImage& pixels = found->second;
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (bits == nullptr) {
    header.biWidth = pixels.width();
    header.biHeight = pixels.height();
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(pixels.sizeInBytes());
    return pixels.height();
  }
  if (header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth != pixels.width() ||
      std::abs(header.biHeight) != pixels.height()) {
    FailedCall(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool topDown = header.biHeight < 0;
  const int rowBytes = pixels.width() * 4;
  const int copied = static_cast<int>(std::min<UINT>(lines, start < UINT(pixels.height()) ? pixels.height() - start : 0));
  for (int line = 0; line < copied; ++line) {
    const int scan = static_cast<int>(start) + line;
    const int row = topDown ? scan : pixels.height() - 1 - scan;
    std::memcpy(static_cast<BYTE*>(bits) + static_cast<std::size_t>(line) * rowBytes, pixels.constScanLine(row), rowBytes);
  }
  return copied;
}

BOOL DeskGdi32::BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       DWORD operation) {
  if (operation != SRCCOPY) return FailedCall(ERROR_INVALID_PARAMETER);
  std::optional<Context> from;
  {
    std::lock_guard lock(gdiMu);
    if (const auto found = contexts.find(source); found != contexts.end()) from = found->second;
  }
  if (!from) return FailedCall(ERROR_INVALID_HANDLE);
  QImage copied;
  if (from->memory) {
    std::lock_guard lock(gdiMu);
    copied = bitmaps.contains(from->selected) ? bitmaps.at(from->selected).copy(sourceX, sourceY, width, height) : QImage();
  } else if (from->window != nullptr) {
    copied = Rendered(from->window).value_or(QImage()).copy(sourceX, sourceY, width, height);
  } else {
    copied = Screen(QRect(sourceX, sourceY, width, height));
  }
  std::lock_guard lock(gdiMu);
  QImage* pixels = Target(target);
  if (pixels == nullptr) return 0;
  QPainter(pixels).drawImage(x, y, copied);
  return 1;
}

}  // namespace desk
