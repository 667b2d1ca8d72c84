#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"

namespace desk {

// The context is the window's thread id, so its open state is the thread's.
HIMC DeskImm32::ImmGetContext(HWND window) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* record = desk.FindWindow(window);
  return record == nullptr ? nullptr : reinterpret_cast<HIMC>(static_cast<std::uintptr_t>(record->tid));
}

BOOL DeskImm32::ImmGetOpenStatus(HIMC context) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return desk.uia.imeOpenThreads.contains(static_cast<u32>(reinterpret_cast<std::uintptr_t>(context))) ? 1 : 0;
}

BOOL DeskImm32::ImmReleaseContext(HWND, HIMC context) { return context != nullptr ? 1 : 0; }

}  // namespace desk
