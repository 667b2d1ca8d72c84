#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// The clipboard's content: each format's bytes, in the order they were put there. An enhanced
// metafile is held as its bytes, a palette as its entries.
using ClipboardFormats = std::vector<std::pair<UINT, std::vector<BYTE>>>;

// A text as the clipboard holds it (UTF-16 with its terminator), and the text a content holds
// (empty while promised).
std::vector<BYTE> TextBytes(const std::u16string& text);
std::optional<std::u16string> TextOf(const ClipboardFormats& formats);

// One finished write to the clipboard: what it held when its writer closed it.
struct ClipboardWrite {
  ClipboardFormats formats;
  std::uint32_t writerPid = 0;
};

// The clipboard and the movable memory handed through it (under the desk's lock).
struct ClipboardState {
  ClipboardFormats formats;
  DWORD sequence = 1;
  std::uint32_t openTid = 0;  // 0 while closed
  HWND openWindow = nullptr;  // the window named when it was opened
  // EmptyClipboard makes the window that opened it the owner. It renders the formats it put there
  // without data (`promised`, their bytes empty) when a program reads them: the system sends it
  // WM_RENDERFORMAT, and the fields whose paste read the text wait in `awaitingRender`; a paste
  // key for a program window waits in `awaitingRenderKeys`, delivered once the toolkit has the text.
  HWND owner = nullptr;
  std::set<UINT> promised;
  std::vector<std::uint32_t> awaitingRender;
  std::vector<std::function<void()>> awaitingRenderKeys;
  bool changedSinceOpen = false;
  std::int64_t heldUntilMs = 0;  // another program keeps it open until then (real time)
  int heldAfterCopyMs = 0;       // a clipboard manager keeps it open this long after an application's copy
  std::vector<ClipboardWrite> history;
  std::map<HANDLE, std::vector<BYTE>> globals;
  std::map<HANDLE, std::vector<BYTE>> graphics;  // metafiles and palettes, by their handles
  std::vector<HANDLE> owned;  // handles GetClipboardData gave out, freed at the next change

  // New content by `newOwner` (none: a fake program's or the driver's): nothing is promised any
  // more, and pastes waiting for a rendering get nothing.
  // Another program opens it now and keeps it open for `ms`.
  void HoldFor(int ms) {
    heldUntilMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() + ms;
  }
  void NewOwner(HWND newOwner) {
    owner = newOwner;
    promised.clear();
    awaitingRender.clear();
    awaitingRenderKeys.clear();
  }
};

}  // namespace desk
