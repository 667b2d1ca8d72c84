#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// The clipboard's content: each format's bytes, in the order they were put there. An enhanced
// metafile is held as its bytes, a palette as its entries.
using ClipboardFormats = std::vector<std::pair<UINT, std::vector<BYTE>>>;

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
  bool changedSinceOpen = false;
  std::int64_t heldUntilMs = 0;  // another program keeps it open until then (real time)
  std::vector<ClipboardWrite> history;
  std::map<HANDLE, std::vector<BYTE>> globals;
  std::map<HANDLE, std::vector<BYTE>> graphics;  // metafiles and palettes, by their handles
  std::vector<HANDLE> owned;  // handles GetClipboardData gave out, freed at the next change
};

}  // namespace desk
