#include "Windows/WindowsClipboard.h"

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QtCore/QBuffer>
#include <QtGui/QImage>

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

// A device-independent bitmap (header, colour table, pixels) as PNG bytes, through the file form
// the image readers know: the 14-byte file header in front.
std::optional<QByteArray> ClipboardDibAsPng(const std::vector<BYTE>& dib) {
  const auto field = [&dib](std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    if (at + size <= dib.size()) std::memcpy(&value, dib.data() + at, size);
    return value;
  };
  const std::uint32_t headerSize = field(0, 4);
  if (headerSize < 40 || headerSize > dib.size()) return std::nullopt;
  const std::uint32_t bitCount = field(14, 2);
  const std::uint32_t compression = field(16, 4);
  std::uint32_t colours = field(32, 4);
  if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
  std::uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;  // BI_BITFIELDS after a short header
  const std::uint32_t offset = 14 + headerSize + masks + colours * 4;
  QByteArray file(14, '\0');
  const auto fileSize = static_cast<std::uint32_t>(14 + dib.size());
  file[0] = 'B';
  file[1] = 'M';
  std::memcpy(file.data() + 2, &fileSize, 4);
  std::memcpy(file.data() + 10, &offset, 4);
  file.append(reinterpret_cast<const char*>(dib.data()), static_cast<qsizetype>(dib.size()));
  const QImage image = QImage::fromData(file, "BMP");
  if (image.isNull()) return std::nullopt;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return png;
}

// The file list of a drop structure: the offset of the names, a point, two flags (the second: wide
// names), then names ended by a null each and the list by one more.
QStringList ClipboardDroppedPaths(const std::vector<BYTE>& drop) {
  QStringList paths;
  if (drop.size() < 20) return paths;
  std::uint32_t offset = 0;
  std::uint32_t wide = 0;
  std::memcpy(&offset, drop.data(), 4);
  std::memcpy(&wide, drop.data() + 16, 4);
  if (wide == 0) {
    for (std::size_t at = offset; at < drop.size() && drop[at] != 0;) {
      const auto* name = reinterpret_cast<const char*>(drop.data() + at);
      const std::size_t length = strnlen(name, drop.size() - at);
      paths.append(QString::fromLocal8Bit(name, static_cast<qsizetype>(length)));
      at += length + 1;
    }
    return paths;
  }
  std::u16string names((drop.size() - std::min<std::size_t>(offset, drop.size())) / 2, u'\0');
  if (!names.empty()) std::memcpy(names.data(), drop.data() + offset, names.size() * 2);
  for (std::size_t at = 0; at < names.size() && names[at] != 0;) {
    std::size_t end = names.find(u'\0', at);
    if (end == std::u16string::npos) end = names.size();
    paths.append(QString::fromUtf16(names.data() + at, static_cast<qsizetype>(end - at)));
    at = end + 1;
  }
  return paths;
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

std::optional<QByteArray> WindowsClipboard::TryGetImagePng() {
  static const UINT png = Registered(u"PNG");
  if (png != 0) {
    if (auto bytes = Read(png); bytes && !bytes->empty()) {
      return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    }
  }
  for (const UINT dib : {CF_DIBV5, CF_DIB}) {
    if (auto bytes = Read(dib)) {
      if (auto encoded = ClipboardDibAsPng(*bytes)) return encoded;
    }
  }
  return std::nullopt;
}

std::optional<QStringList> WindowsClipboard::TryGetFiles() {
  const auto bytes = Read(CF_HDROP);
  if (!bytes) return std::nullopt;
  QStringList paths = ClipboardDroppedPaths(*bytes);
  if (paths.isEmpty()) return std::nullopt;
  return paths;
}

namespace ClipboardProbe {

bool HasImage() {
  for (const UINT bitmap : {CF_BITMAP, CF_DIB, CF_DIBV5})
    if (NativeMethods::IsClipboardFormatAvailable(bitmap)) return true;
  static const UINT png = Registered(u"PNG");
  return png != 0 && NativeMethods::IsClipboardFormatAvailable(png);
}

bool HasUnicodeText() { return NativeMethods::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }

DWORD Sequence() { return NativeMethods::GetClipboardSequenceNumber(); }

}  // namespace ClipboardProbe
