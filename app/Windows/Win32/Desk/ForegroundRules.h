#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// Who may move the foreground, and where windows lie (under the desk's lock).
struct ForegroundRules {
  // (thread, thread whose input it shares): an attached thread may move the foreground.
  std::set<std::pair<std::uint32_t, std::uint32_t>> attached;
  // Windows that never come to the front, whoever asks.
  std::set<HWND> refusing;
  // Screen rectangles of the windows that have one; others are found at no point.
  std::map<HWND, RECT> rects;
};

}  // namespace desk
