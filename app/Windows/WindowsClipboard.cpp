#include "Windows/WindowsClipboard.h"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Windows/Win32/NativeMethods.h"

namespace {

// 20 tries 25 ms apart.
bool Open(HWND owner = nullptr) {
  for (int attempt = 1;; ++attempt) {
    if (NativeMethods::OpenClipboard(owner)) return true;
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

// Puts one format's bytes on the open clipboard.
bool Put(UINT format, const void* bytes, SIZE_T size) {
  const HGLOBAL memory = NativeMethods::GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return false;
  bool set = false;
  if (void* locked = NativeMethods::GlobalLock(memory)) {
    if (size != 0) std::memcpy(locked, bytes, size);
    NativeMethods::GlobalUnlock(memory);
    set = NativeMethods::SetClipboardData(format, memory) != nullptr;
  }
  if (!set) NativeMethods::GlobalFree(memory);
  return set;
}

// Opens, empties (making `owner` the clipboard's owner), lets `fill` put the new content, closes;
// false when any step failed.
template <class Fill>
bool Replace(Fill fill, HWND owner = nullptr) {
  if (!Open(owner)) return false;
  const bool replaced = NativeMethods::EmptyClipboard() && fill();
  NativeMethods::CloseClipboard();
  return replaced;
}

bool PutText(const QString& text) {
  return Put(CF_UNICODETEXT, text.utf16(), 2 * static_cast<SIZE_T>(text.size()) + 2);  // with its terminating 0
}

// The marks programs read before recording clipboard content ("may be included" set to 0).
constexpr const char16_t* kUnrecordedMarks[] = {u"CanIncludeInClipboardHistory", u"ClipboardViewerIgnore",
                                                u"ExcludeClipboardContentFromMonitorProcessing"};

bool PutUnrecordedMarks() {
  const DWORD excluded = 0;
  for (const char16_t* mark : kUnrecordedMarks) {
    const UINT format = Registered(mark);
    if (format == 0 || !Put(format, &excluded, sizeof excluded)) return false;
  }
  return true;
}

// Formats Windows makes again from others beside them (a bitmap from the device-independent one,
// the old metafile picture from the enhanced metafile), and the owner-drawn and private GDI formats,
// which mean nothing without their owner.
bool LeftOut(UINT format) {
  return format == CF_BITMAP || format == CF_METAFILEPICT || (format >= 0x80 && format <= 0x8E) ||
         (format >= 0x300 && format <= 0x3FF);
}

// The bytes behind an enhanced metafile or a palette handle; nothing when Windows gives none.
std::optional<QByteArray> GraphicsBytes(UINT format, HANDLE data) {
  if (format == CF_ENHMETAFILE) {
    const auto metafile = static_cast<HENHMETAFILE>(data);
    const UINT size = NativeMethods::GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size == 0) return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (NativeMethods::GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data())) != size) return std::nullopt;
    return bytes;
  }
  const auto palette = static_cast<HPALETTE>(data);
  const UINT count = NativeMethods::GetPaletteEntries(palette, 0, 0, nullptr);
  if (count == 0) return std::nullopt;
  QByteArray bytes(static_cast<qsizetype>(count * sizeof(PALETTEENTRY)), Qt::Uninitialized);
  if (NativeMethods::GetPaletteEntries(palette, 0, count, reinterpret_cast<PALETTEENTRY*>(bytes.data())) != count) {
    return std::nullopt;
  }
  return bytes;
}

bool ByGraphicsHandle(UINT format) { return format == CF_ENHMETAFILE || format == CF_PALETTE; }

// Makes the metafile or palette again and hands it to the open clipboard, which owns it then.
bool PutGraphics(UINT format, const QByteArray& bytes) {
  HANDLE made = nullptr;
  if (format == CF_ENHMETAFILE) {
    made = NativeMethods::SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.constData()));
  } else {
    const auto count = static_cast<WORD>(bytes.size() / static_cast<qsizetype>(sizeof(PALETTEENTRY)));
    if (count == 0) return false;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + (count - 1) * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    std::memcpy(palette->palPalEntry, bytes.constData(), count * sizeof(PALETTEENTRY));
    made = NativeMethods::CreatePalette(palette);
  }
  if (made == nullptr) return false;
  if (NativeMethods::SetClipboardData(format, made) != nullptr) return true;
  if (format == CF_ENHMETAFILE) NativeMethods::DeleteEnhMetaFile(static_cast<HENHMETAFILE>(made));
  else NativeMethods::DeleteObject(made);
  return false;
}

}  // namespace

bool WindowsClipboard::Concealed() {
  for (const char16_t* mark : kUnrecordedMarks) {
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
  return Replace([&] { return PutText(text); });
}

std::optional<WindowsClipboard::Content> WindowsClipboard::TrySave() {
  if (!Open()) return std::nullopt;
  Content content;
  for (UINT format = NativeMethods::EnumClipboardFormats(0); format != 0;
       format = NativeMethods::EnumClipboardFormats(format)) {
    if (LeftOut(format)) continue;
    const HANDLE data = NativeMethods::GetClipboardData(format);
    if (ByGraphicsHandle(format)) {
      if (data == nullptr) continue;
      if (auto bytes = GraphicsBytes(format, data)) content.emplace_back(format, std::move(*bytes));
      continue;
    }
    const void* locked = data == nullptr ? nullptr : NativeMethods::GlobalLock(data);
    if (locked == nullptr) continue;
    content.emplace_back(format, QByteArray(static_cast<const char*>(locked),
                                            static_cast<qsizetype>(NativeMethods::GlobalSize(data))));
    NativeMethods::GlobalUnlock(data);
  }
  NativeMethods::CloseClipboard();
  return content;
}

bool WindowsClipboard::TryRestore(const Content& content) {
  return Replace([&] {
    for (const auto& [format, bytes] : content) {
      const bool put = ByGraphicsHandle(format) ? PutGraphics(format, bytes)
                                                : Put(format, bytes.constData(), static_cast<SIZE_T>(bytes.size()));
      if (!put) return false;
    }
    return true;
  });
}

bool WindowsClipboard::TrySetUnrecordedText(const QString& text) {
  if (text.isNull()) throw std::invalid_argument("text");
  return Replace([&] { return PutText(text) && PutUnrecordedMarks(); });
}

bool WindowsClipboard::TryPromiseUnrecordedText(HWND owner) {
  if (owner == nullptr) throw std::invalid_argument("owner");
  // A format put without data answers no handle either way: whether it is there tells.
  return Replace(
      [] {
        NativeMethods::SetClipboardData(CF_UNICODETEXT, nullptr);
        return NativeMethods::IsClipboardFormatAvailable(CF_UNICODETEXT) && PutUnrecordedMarks();
      },
      owner);
}

bool WindowsClipboard::RenderText(const QString& text) {
  if (text.isNull()) throw std::invalid_argument("text");
  return PutText(text);
}

namespace ClipboardProbe {

bool HasImage() {
  for (const UINT bitmap : {CF_BITMAP, CF_DIB, CF_DIBV5})
    if (NativeMethods::IsClipboardFormatAvailable(bitmap)) return true;
  static const UINT png = Registered(u"PNG");
  return png != 0 && NativeMethods::IsClipboardFormatAvailable(png);
}

}  // namespace ClipboardProbe
