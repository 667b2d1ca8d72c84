// The desk's one session and its power: lock and unlock reach the windows registered for session
// notifications, sleep and wake reach every top-level window of the program.
#include <mutex>
#include <vector>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Desk/FailedCall.h"
#include "Windows/Win32/Win32Backend.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

constexpr DWORD NOTIFY_FOR_ALL_SESSIONS = 1;

// The program's own windows (not the fake applications'), or only those registered.
std::vector<HWND> ProgramWindows(bool registeredOnly) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  std::vector<HWND> windows;
  for (const auto& [handle, window] : desk.windows) {
    if (window.fake) continue;
    if (registeredOnly && !desk.shell.sessionListeners.contains(handle)) continue;
    windows.push_back(handle);
  }
  return windows;
}

void Announce(UINT message, WPARAM change, bool registeredOnly) {
  User32& user32 = Win32Backend::Current().user32();
  for (HWND window : ProgramWindows(registeredOnly)) {
    // Power events are sent and wait for each window; session changes are posted.
    if (message == WM_POWERBROADCAST) {
      user32.SendMessageW(window, message, change, 0);
    } else {
      user32.PostMessageW(window, message, change, 0);
    }
  }
}

}  // namespace

BOOL DeskWtsapi32::WTSRegisterSessionNotification(HWND window, DWORD flags) {
  if (flags != NOTIFY_FOR_THIS_SESSION && flags != NOTIFY_FOR_ALL_SESSIONS) return FailedCall(ERROR_INVALID_PARAMETER);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* found = desk.FindWindow(window);
  if (found == nullptr || found->fake) return FailedCall(ERROR_INVALID_WINDOW_HANDLE);
  desk.shell.sessionListeners.insert(window);
  return 1;
}

BOOL DeskWtsapi32::WTSUnRegisterSessionNotification(HWND window) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  desk.shell.sessionListeners.erase(window);
  return 1;
}

void Driver::LockSession() { Announce(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, true); }

void Driver::UnlockSession() { Announce(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, true); }

void Driver::Suspend() { Announce(WM_POWERBROADCAST, PBT_APMSUSPEND, false); }

// Every wake says so automatically; one the user caused says so again.
void Driver::Resume() {
  Announce(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, false);
  Announce(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, false);
}

}  // namespace desk
