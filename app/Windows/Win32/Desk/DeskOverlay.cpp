/*
 * Gives toolkit windows a second life as desk windows. WindowHandleOf makes the desk record and
 * enters the pair in the mirrors table; the window calls then work on the record under the desk
 * lock, and ShowWindow alone passes its change on to the toolkit window. Size changes travel the
 * other way, through the signals connected when the mirror is made. Where both locks are held,
 * mirrorsMu is taken before the desk lock, and new code must keep that order. The Driver setters
 * write the shell fields that calls on the desk consult.
 */
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QWindow>

#include <cmath>
#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Desk/FailedCall.h"
#include "Windows/Win32/Desk/MirrorKeys.h"
#include "Windows/Win32/Win32Constants.h"

// Overlays: the desk mirrors each toolkit window the program asks a handle for, with Windows'
// styles, rectangle and DPI; showing or hiding the desk window shows or hides the toolkit window.
// Also the display settings and the size formatter the program's windows read.

namespace desk {

namespace {

// Handles are never reused, so mirrors of every desk can share one table.
std::mutex mirrorsMu;
// QPointer turns null when its window is destroyed, so a stale entry yields null and not a
// dangling pointer.
std::map<HWND, QPointer<QWindow>> mirrors;


// A mirror has no message handling of its own: every message is answered with 0.
LRESULT MirrorProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The window's DPI over 96, so 144 gives 1.5; a window without a set DPI counts as 1.0. The caller
// holds the desk lock.
double ScaleLocked(HWND window) {
  const auto dpi = Desktop::Current().shell.windowDpi.find(window);
  return dpi == Desktop::Current().shell.windowDpi.end() ? 1.0 : dpi->second / 96.0;
}

}  // namespace

// Null both for a handle that mirrors nothing and for a mirror whose toolkit window is gone.
QWindow* MirroredWindow(HWND window) {
  std::lock_guard lock(mirrorsMu);
  const auto found = mirrors.find(window);
  return found == mirrors.end() ? nullptr : found->second.data();
}

HWND DeskBackend::WindowHandleOf(QWindow& window) {
  // Without a platform window behind it the toolkit window gets no handle, and nothing is
  // recorded.
  if (window.handle() == nullptr) return nullptr;
  {
    std::lock_guard lock(mirrorsMu);
    for (const auto& [handle, mirrored] : mirrors) {
      // A new window at the address of a destroyed one does not match the old entry, because that
      // entry's pointer has become null.
      if (mirrored == &window) {
        std::lock_guard deskLock(Desktop::Current().mu);
        // The table outlives a desk, so an entry counts only if the current desk knows its handle;
        // otherwise the search goes on and a fresh mirror is made.
        if (Desktop::Current().FindWindow(handle) != nullptr) return handle;
      }
    }
  }
  Desktop& desk = Desktop::Current();
  HWND handle = nullptr;
  {
    std::lock_guard lock(desk.mu);
    Thread& thread = desk.CurrentThreadLocked();
    Window mirror;
    handle = mirror.handle = desk.NewHandle<HWND>();
    mirror.cls = u"PelkoQtWindow";
    mirror.title = window.title().toStdU16String();
    mirror.tid = thread.tid;
    mirror.pid = thread.pid;
    mirror.proc = MirrorProc;
    mirror.visible = window.isVisible();
    const Qt::WindowFlags flags = window.flags();
    if (flags.testFlag(Qt::WindowDoesNotAcceptFocus)) mirror.exStyle |= WS_EX_NOACTIVATE;
    // Qt::Tool is a value of several bits within the type mask, not a single flag. Testing its
    // bits alone would also match Qt::SplashScreen, which contains them.
    if ((flags & Qt::WindowType_Mask) == Qt::Tool) mirror.exStyle |= WS_EX_TOOLWINDOW;
    if (flags.testFlag(Qt::WindowStaysOnTopHint)) mirror.exStyle |= WS_EX_TOPMOST;
    desk.windows[handle] = mirror;
    // The front of zOrder is the top, so a new mirror starts at the bottom.
    desk.zOrder.push_back(handle);
    // Right and bottom are computed from the size because QRect::right() is left + width - 1,
    // while a RECT's right edge lies one past the last pixel.
    const QRect geometry = window.geometry();
    desk.foregroundRules.rects[handle] = RECT{geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                                              geometry.top() + geometry.height()};
  }
  // The rectangle follows the window's size, as a window's rectangle follows a resize on Windows.
  const auto follow = [handle, mirrored = QPointer<QWindow>(&window)] {
    // Only right and bottom change here; the position stays as the desk last recorded it. A
    // rectangle that is no longer in the table is not created again.
    if (mirrored.isNull()) return;
    std::lock_guard deskLock(Desktop::Current().mu);
    const auto rect = Desktop::Current().foregroundRules.rects.find(handle);
    if (rect == Desktop::Current().foregroundRules.rects.end()) return;
    rect->second.right = rect->second.left + mirrored->width();
    rect->second.bottom = rect->second.top + mirrored->height();
  };
  QObject::connect(&window, &QWindow::widthChanged, &window, follow);
  QObject::connect(&window, &QWindow::heightChanged, &window, follow);
  // The desk lock has been released by now; taking mirrorsMu while holding it would reverse the
  // order used in the search above and could deadlock.
  std::lock_guard lock(mirrorsMu);
  mirrors[handle] = &window;
  return handle;
}

// Returns whether the window was visible before the call, not whether the call worked.
BOOL DeskUser32::ShowWindow(HWND window, int command) {
  bool wasVisible = false;
  {
    std::lock_guard lock(Desktop::Current().mu);
    Window* found = Desktop::Current().FindWindow(window);
    if (found == nullptr) return FailedCall(ERROR_INVALID_WINDOW_HANDLE);
    wasVisible = found->visible;
    found->visible = command != SW_HIDE;
    // The erase makes this a one-time effect: the first show after DropNoActivate strips the
    // style, and later shows leave the styles alone.
    if (found->visible && Desktop::Current().shell.noActivateDroppedOnShow.erase(window) != 0) found->exStyle &= ~WS_EX_NOACTIVATE;
  }
  // Qt windows may be touched only from their own thread, so a call from another thread changes
  // just the desk's record. The desk lock is already released, since setVisible can run handlers
  // that call back into the desk.
  if (QWindow* mirrored = MirroredWindow(window); mirrored != nullptr && mirrored->thread() == QThread::currentThread()) {
    mirrored->setVisible(command != SW_HIDE);
  }
  return wasVisible ? 1 : 0;
}

BOOL DeskUser32::SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  std::lock_guard lock(Desktop::Current().mu);
  Window* found = Desktop::Current().FindWindow(window);
  if (found == nullptr) return FailedCall(ERROR_INVALID_WINDOW_HANDLE);
  RECT& rect = Desktop::Current().foregroundRules.rects[window];
  // The size is settled first because the move below carries over whatever width and height the
  // rectangle has. With SWP_NOSIZE, {10, 10, 110, 60} moved to 50, 20 becomes {50, 20, 150, 70}.
  if ((flags & SWP_NOSIZE) == 0) {
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  if (insertAfter == HWND_TOPMOST) {
    found->exStyle |= WS_EX_TOPMOST;
    // Erasing before inserting keeps the handle in the order just once.
    std::erase(Desktop::Current().zOrder, window);
    Desktop::Current().zOrder.insert(Desktop::Current().zOrder.begin(), window);
  }
  return 1;
}

BOOL DeskUser32::GetWindowRect(HWND window, RECT* rect) {
  if (rect == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(Desktop::Current().mu);
  if (Desktop::Current().FindWindow(window) == nullptr) return FailedCall(ERROR_INVALID_WINDOW_HANDLE);
  // A known window without a recorded rectangle reads as an empty one, not as an error.
  const auto found = Desktop::Current().foregroundRules.rects.find(window);
  *rect = found == Desktop::Current().foregroundRules.rects.end() ? RECT{} : found->second;
  return 1;
}

UINT DeskUser32::GetDpiForWindow(HWND window) {
  std::lock_guard lock(Desktop::Current().mu);
  if (Desktop::Current().FindWindow(window) == nullptr) return 0;
  // Rounding undoes the division by 96 exactly, where a plain cast could lose one to
  // floating-point error. An unset DPI comes out as 96.
  return static_cast<UINT>(std::lround(ScaleLocked(window) * 96.0));
}

BOOL DeskUser32::SystemParametersInfoW(UINT action, UINT, void* value, UINT) {
  if (action != SPI_GETCLIENTAREAANIMATION || value == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(Desktop::Current().mu);
  *static_cast<BOOL*>(value) = Desktop::Current().shell.clientAreaAnimation ? 1 : 0;
  return 1;
}

// Three significant digits in the largest unit that keeps the number at 1 or above, as Windows
// spells sizes: "512 bytes", "1.50 KB", "5.00 MB", "117 MB".
HRESULT DeskShlwapi::StrFormatByteSizeEx(ULONGLONG size, int flags, LPWSTR buffer, UINT capacity) {
  {
    std::lock_guard lock(Desktop::Current().mu);
    if (Desktop::Current().shell.byteFormatterMissing) return E_NOTIMPL;
  }
  if (buffer == nullptr || capacity == 0) return E_INVALIDARG;
  QString text;
  if (size < 1024) {
    text = QString::number(size) + QStringLiteral(" bytes");
  } else {
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(size) / 1024.0;
    int unit = 0;
    // Dividing stops at EB, the last entry of kUnits.
    while (value >= 1024.0 && unit < 5) {
      value /= 1024.0;
      ++unit;
    }
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    const double scale = std::pow(10.0, decimals);
    // For 1234567 bytes the value is 1.177 MB: rounding gives "1.18 MB", the truncate flag "1.17
    // MB".
    value = (flags & SFBS_FLAGS_TRUNCATE_UNDISPLAYED_DECIMAL_DIGITS) != 0 ? std::floor(value * scale) / scale
                                                                          : std::round(value * scale) / scale;
    text = QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
  }
  // The terminator needs a place too: "1.50 KB" has 7 characters and so needs a capacity of at
  // least 8.
  if (capacity <= static_cast<UINT>(text.size())) return E_INVALIDARG;
  std::copy(text.utf16(), text.utf16() + text.size(), buffer);
  buffer[text.size()] = 0;
  return S_OK;
}

HRESULT DeskShlwapi::UrlCreateFromPathW(LPCWSTR path, LPWSTR url, DWORD* size, DWORD) {
  if (path == nullptr || url == nullptr || size == nullptr) return E_INVALIDARG;
  const QString address =
      QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdU16String(path)).toEncoded(QUrl::FullyEncoded));
  // On input size is the buffer's capacity. When that is too small it becomes the length needed
  // with the terminator, so a caller can retry; on success it is the length without it. An address
  // of 20 characters needs 21 and reports 20.
  if (*size <= static_cast<DWORD>(address.size())) {
    *size = static_cast<DWORD>(address.size()) + 1;
    return E_POINTER;
  }
  std::copy(address.utf16(), address.utf16() + address.size(), url);
  url[address.size()] = 0;
  *size = static_cast<DWORD>(address.size());
  return S_OK;
}

void Driver::SetWindowDpi(HWND window, UINT dpi) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.windowDpi[window] = dpi;
}

// ShowWindow uses up the first entry when it acts on it; the entry made by forever stays.
void Driver::DropNoActivate(HWND window, bool forever) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.noActivateDroppedOnShow.insert(window);
  if (forever) Desk().shell.noActivateRefused.insert(window);
}

void Driver::SetReducedMotion(bool reduced) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.clientAreaAnimation = !reduced;
}

void Driver::SetByteFormatterMissing(bool missing) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.byteFormatterMissing = missing;
}

void Driver::FailCursorPos(bool fail) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.cursorFails = fail;
}

}  // namespace desk
