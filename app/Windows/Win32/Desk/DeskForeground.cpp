/*
 * Answers questions about window position and ancestry and keeps the thread input attachments.
 * Windows, their order and rectangles come from the shared Desktop, read under its lock.
 */
#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

BOOL DeskUser32::AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (attach == attachTo || desk.FindThread(attach) == nullptr || desk.FindThread(attachTo) == nullptr) {
    Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (doAttach) {
    desk.foregroundRules.attached.insert({attach, attachTo});
    return 1;
  }
  // The pair is ordered: an attachment of 5 to 7 is not undone by detaching 7 from 5, which fails.
  if (desk.foregroundRules.attached.erase({attach, attachTo}) == 0) {
    Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return 1;
}

// Walks from the front, so the topmost visible window with a rectangle wins.
HWND DeskUser32::WindowFromPoint(POINT point) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  for (const HWND window : desk.zOrder) {
    const auto rect = desk.foregroundRules.rects.find(window);
    const Window* record = desk.FindWindow(window);
    if (record == nullptr || !record->visible || rect == desk.foregroundRules.rects.end()) continue;
    const RECT& r = rect->second;
    // Right and bottom edges are outside: from left 0 to right 100, x = 99 hits and x = 100
    // doesn't.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return window;
  }
  return nullptr;
}

// Desk windows have no parents: every window is its own root.
HWND DeskUser32::GetAncestor(HWND window, UINT flags) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (desk.FindWindow(window) == nullptr || flags != GA_ROOT) return nullptr;
  return window;
}

HWND DeskUser32::GetParent(HWND window) {
  std::lock_guard lock(Desktop::Current().mu);
  // Null is returned either way; only the last error marks an unknown window.
  if (Desktop::Current().FindWindow(window) == nullptr) Win32Backend::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

BOOL DeskUser32::ScreenToClient(HWND window, POINT* point) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (desk.FindWindow(window) == nullptr || point == nullptr) return 0;
  const auto rect = desk.foregroundRules.rects.find(window);
  // With the corner at (100, 50), point (130, 60) becomes (30, 10). Without a rectangle the point
  // stays as it is and the call still succeeds.
  if (rect != desk.foregroundRules.rects.end()) {
    point->x -= rect->second.left;
    point->y -= rect->second.top;
  }
  return 1;
}

}  // namespace desk
