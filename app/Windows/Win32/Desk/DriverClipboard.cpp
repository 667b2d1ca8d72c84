/*
 * Writes and reads the desk's clipboard as a program other than the one under test. The text,
 * image and file setters only build bytes and pass them to SetClipboard, which replaces the whole
 * content, so formats of an earlier write do not linger.
 */
#include <cstdint>
#include <cstring>
#include <mutex>

#include "Windows/Win32/Desk/ClipboardBridge.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

void Driver::SetClipboard(const ClipboardFormats& formats) {
  {
    std::lock_guard lock(Desk().mu);
    ClipboardState& clip = Desk().clipboard;
    clip.formats = formats;
    // No window owns this write, and the history notes it under pid 0.
    clip.NewOwner(nullptr);
    ++clip.sequence;
    clip.history.push_back({formats, 0});
  }
  // Called once the desk's lock is released, with the text form of the new content.
  ShowInToolkit(TextOf(formats));
}

void Driver::SetClipboardText(const std::u16string& text) { SetClipboard({{CF_UNICODETEXT, TextBytes(text)}}); }

void Driver::SetClipboardImage(const std::vector<BYTE>& png) { SetClipboard({{ClipboardFormat(u"PNG"), png}}); }

void Driver::SetClipboardFiles(const std::vector<std::u16string>& paths) {
  std::u16string names;
  for (const auto& path : paths) names += path + u'\0';
  names += u'\0';
  // CF_HDROP data is a 20-byte DROPFILES header and then the names. The header holds the names'
  // offset at byte 0 and the wide flag at byte 16; the rest stays zero. Each name ends in a null
  // and one more closes the list: "a" and "b" take 5 units, so 30 bytes in all.
  std::vector<BYTE> drop(20 + names.size() * sizeof(char16_t), 0);
  const std::uint32_t offset = 20;
  const std::uint32_t wide = 1;
  std::memcpy(drop.data(), &offset, 4);
  std::memcpy(drop.data() + 16, &wide, 4);
  std::memcpy(drop.data() + 20, names.data(), names.size() * sizeof(char16_t));
  SetClipboard({{CF_HDROP, drop}});
}

std::optional<std::u16string> Driver::ClipboardText() { return TextOf(Clipboard()); }

ClipboardFormats Driver::Clipboard() {
  std::lock_guard lock(Desk().mu);
  return Desk().clipboard.formats;
}

DWORD Driver::ClipboardSequence() {
  std::lock_guard lock(Desk().mu);
  return Desk().clipboard.sequence;
}

void Driver::HoldClipboard(int ms) {
  std::lock_guard lock(Desk().mu);
  Desk().clipboard.HoldFor(ms);
}

void Driver::HoldClipboardAfterCopies(int ms) {
  std::lock_guard lock(Desk().mu);
  Desk().clipboard.heldAfterCopyMs = ms;
}

std::vector<ClipboardWrite> Driver::ClipboardHistory() {
  std::lock_guard lock(Desk().mu);
  return Desk().clipboard.history;
}

UINT Driver::ClipboardFormat(const std::u16string& name) { return DeskUser32().RegisterClipboardFormatW(name.c_str()); }

}  // namespace desk
