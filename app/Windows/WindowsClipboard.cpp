#include "Windows/WindowsClipboard.h"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Windows/Win32/NativeMethods.h"

namespace {

// 20 tries 25 ms apart.
bool Open() {
  for (int attempt = 1;; ++attempt) {
    if (NativeMethods::OpenClipboard(nullptr)) return true;
    if (attempt == 20) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

UINT Registered(const char16_t* name) { return NativeMethods::RegisterClipboardFormatW(name); }

// The bytes of one format, or nothing; the clipboard is closed on every path.
std::optional<std::vector<BYTE>> Read(UINT format) {
  if (!Open()) return std::nullopt;
  std::optional<std::vector<BYTE>> bytes;
  if (const HANDLE data = NativeMethods::GetClipboardData(format)) {
    if (const void* locked = NativeMethods::GlobalLock(data)) {
      const auto* begin = static_cast<const BYTE*>(locked);
      bytes.emplace(begin, begin + NativeMethods::GlobalSize(data));
      NativeMethods::GlobalUnlock(data);
    }
  }
  NativeMethods::CloseClipboard();
  return bytes;
}

}  // namespace

bool WindowsClipboard::Concealed() {
  for (const char16_t* mark : {u"CanIncludeInClipboardHistory", u"ClipboardViewerIgnore",
                               u"ExcludeClipboardContentFromMonitorProcessing"}) {
    const UINT format = Registered(mark);
    if (format != 0 && NativeMethods::IsClipboardFormatAvailable(format)) return true;
  }
  return false;
}

std::optional<QString> WindowsClipboard::TryGetText() {
  const auto bytes = Read(CF_UNICODETEXT);
  if (!bytes) return std::nullopt;
  std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
  return QString::fromStdU16String(text.substr(0, text.find(u'\0')));
}

std::optional<QString> WindowsClipboard::TryGetRtf() {
  const UINT format = Registered(u"Rich Text Format");
  if (format == 0) return std::nullopt;
  const auto bytes = Read(format);
  if (!bytes) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(bytes->data());
  return QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, bytes->size())));
}

bool WindowsClipboard::TrySetText(const QString& text) {
  if (text.isNull()) throw std::invalid_argument("text");
  if (!Open()) return false;
  NativeMethods::EmptyClipboard();
  const SIZE_T size = 2 * static_cast<SIZE_T>(text.size()) + 2;
  bool set = false;
  if (const HGLOBAL memory = NativeMethods::GlobalAlloc(GMEM_MOVEABLE, size)) {
    if (void* locked = NativeMethods::GlobalLock(memory)) {
      std::memcpy(locked, text.utf16(), size);  // the units and their terminating 0
      NativeMethods::GlobalUnlock(memory);
      set = NativeMethods::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!set) NativeMethods::GlobalFree(memory);
  }
  NativeMethods::CloseClipboard();
  return set;
}

namespace ClipboardProbe {

bool HasImage() {
  for (const UINT bitmap : {CF_BITMAP, CF_DIB, CF_DIBV5})
    if (NativeMethods::IsClipboardFormatAvailable(bitmap)) return true;
  static const UINT png = Registered(u"PNG");
  return png != 0 && NativeMethods::IsClipboardFormatAvailable(png);
}

}  // namespace ClipboardProbe
