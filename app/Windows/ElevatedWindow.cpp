#include "Windows/ElevatedWindow.h"

#include <optional>
#include <vector>

#include "Windows/Win32/NativeMethods.h"

namespace ElevatedWindow {

namespace {

// The last sub-authority of the process token's integrity label; nothing when it cannot be read.
std::optional<DWORD> IntegrityOf(DWORD processId) {
  const HANDLE process = NativeMethods::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, 0, processId);
  if (process == nullptr) return std::nullopt;
  std::optional<DWORD> level;
  HANDLE token = nullptr;
  if (NativeMethods::OpenProcessToken(process, TOKEN_QUERY, &token)) {
    DWORD size = 0;
    NativeMethods::GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size > 0 && NativeMethods::GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
      const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
      const BYTE count = *NativeMethods::GetSidSubAuthorityCount(sid);
      if (count > 0) level = *NativeMethods::GetSidSubAuthority(sid, count - 1u);
    }
    NativeMethods::CloseHandle(token);
  }
  NativeMethods::CloseHandle(process);
  return level;
}

}  // namespace

bool IsForegroundElevated() {
  const HWND window = NativeMethods::GetForegroundWindow();
  if (window == nullptr) return false;
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(window, &processId);
  if (processId == 0) return false;
  const auto foreground = IntegrityOf(processId);
  const auto own = IntegrityOf(NativeMethods::GetCurrentProcessId());
  return foreground && own && *own < *foreground;
}

}  // namespace ElevatedWindow
