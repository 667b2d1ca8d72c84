/*
 * Answers questions about windows, processes and tokens from the desk's tables, with the desk lock
 * held for each lookup. Handles lead to records in steps: a process handle gives a process id, and
 * a token keeps only that id, so the process is looked up anew on each query. Lists are copied
 * first and then walked: EnumWindows calls back from a copy of the window order, and a process
 * snapshot keeps its own rows and read position.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/FailedCall.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

// Splits the ticks into 32-bit halves: 0x100000002 gives a low part of 2 and a high part of 1.
FILETIME FileTimeOf(std::int64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
}

// The process behind a process handle (desk lock held).
Process* ProcessOfHandle(Desktop& desk, HANDLE handle) {
  // Null if the handle is unknown or its process has no record any more. The pointer leads into
  // the desk's table, so it must not be used after the lock is released.
  const auto found = desk.processHandles.find(handle);
  if (found == desk.processHandles.end()) return nullptr;
  const auto process = desk.processes.find(found->second);
  return process == desk.processes.end() ? nullptr : &process->second;
}

}  // namespace

std::int64_t ProcessObjects::NextStart() {
  // FILETIME counts 100 ns ticks from 1601; the Unix epoch is 11644473600 s later.
  const auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count() / 100;
  // Each start is later than the one before, even when two fall in the same tick or the system
  // clock steps back: after 1000, a clock reading of 1000 gives 1001.
  lastStart = std::max<std::int64_t>(lastStart + 1, sinceUnix + 116444736000000000LL);
  return lastStart;
}

BOOL DeskUser32::EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
  if (callback == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  std::vector<HWND> order;
  {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    // Windows in the z-order come first, from the top down, then those the order does not list.
    // Handles the desk no longer finds are removed.
    order = desk.zOrder;
    for (const auto& [handle, window] : desk.windows)
      if (std::find(order.begin(), order.end(), handle) == order.end()) order.push_back(handle);
    std::erase_if(order, [&desk](HWND handle) { return desk.FindWindow(handle) == nullptr; });
  }
  // The callbacks run on the copy without the lock, so they may call functions that take it and
  // may change the windows.
  for (const HWND window : order)
    if (!callback(window, parameter)) break;
  return 1;
}

int DeskUser32::GetWindowTextW(HWND window, LPWSTR buffer, int capacity) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Window* record = desk.FindWindow(window);
  if (record == nullptr) return FailedCall(ERROR_INVALID_WINDOW_HANDLE);
  if (buffer == nullptr || capacity <= 0) return 0;
  // One place is kept for the terminator: with a capacity of 4, "Notes" is cut to "Not" and 3 is
  // returned.
  const int length = std::min(static_cast<int>(record->title.size()), capacity - 1);
  std::copy_n(record->title.data(), length, buffer);
  buffer[length] = 0;
  return length;
}

DWORD DeskKernel32::GetCurrentProcessId() { return Desktop::Current().selfPid; }

BOOL DeskKernel32::GetProcessTimes(HANDLE process, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Process* found = ProcessOfHandle(desk, process);
  if (found == nullptr) return FailedCall(ERROR_INVALID_HANDLE);
  // Each output is optional. Only the start time is modelled; exit, kernel and user times read as
  // zero.
  if (creation != nullptr) *creation = FileTimeOf(found->start);
  for (FILETIME* zero : {exit, kernel, user})
    if (zero != nullptr) *zero = FILETIME{0, 0};
  return 1;
}

HANDLE DeskKernel32::CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if ((flags & TH32CS_SNAPPROCESS) == 0) {
    Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  ProcessObjects::Snapshot snapshot;
  for (const auto& [pid, process] : desk.processes) {
    // Ended processes can still have a record, but a snapshot lists the living ones only.
    if (!process.alive) continue;
    PROCESSENTRY32W row{};
    row.dwSize = sizeof row;
    row.th32ProcessID = pid;
    row.th32ParentProcessID = process.parentPid;
    // The snapshot names the executable's file, not its path.
    const auto slash = process.image.find_last_of(u"\\/");
    // "C:\Apps\a.exe" becomes "a.exe"; an image without a slash is taken whole.
    const std::u16string file = slash == std::u16string::npos ? process.image : process.image.substr(slash + 1);
    // The row was zeroed, so stopping at 259 characters leaves the last of the 260 places as the
    // terminator.
    std::copy_n(file.data(), std::min<std::size_t>(file.size(), 259), row.szExeFile);
    snapshot.rows.push_back(row);
  }
  const auto handle = desk.NewHandle<HANDLE>();
  desk.processObjects.snapshots[handle] = std::move(snapshot);
  return handle;
}

BOOL DeskKernel32::Process32FirstW(HANDLE snapshot, PROCESSENTRY32W* entry) {
  {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    const auto found = desk.processObjects.snapshots.find(snapshot);
    if (found == desk.processObjects.snapshots.end()) return FailedCall(ERROR_INVALID_HANDLE);
    // Starting over here lets one snapshot be walked several times. The block ends before the call
    // below because Process32NextW takes the same lock.
    found->second.next = 0;
  }
  return Process32NextW(snapshot, entry);
}

BOOL DeskKernel32::Process32NextW(HANDLE snapshot, PROCESSENTRY32W* entry) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto found = desk.processObjects.snapshots.find(snapshot);
  if (found == desk.processObjects.snapshots.end()) return FailedCall(ERROR_INVALID_HANDLE);
  // The caller must set dwSize before the first call; the copied row then carries the right size
  // for the next one.
  if (entry == nullptr || entry->dwSize < sizeof(PROCESSENTRY32W)) return FailedCall(ERROR_INVALID_PARAMETER);
  // These are references into the stored snapshot, so advancing next is remembered between calls.
  auto& [rows, next] = found->second;
  // This error marks the normal end of the list, as distinct from a bad handle or entry.
  if (next >= rows.size()) return FailedCall(ERROR_NO_MORE_FILES);
  *entry = rows[next++];
  return 1;
}

BOOL DeskAdvapi32::OpenProcessToken(HANDLE process, DWORD, HANDLE* token) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const Process* found = ProcessOfHandle(desk, process);
  if (found == nullptr || token == nullptr) return FailedCall(ERROR_INVALID_HANDLE);
  *token = desk.NewHandle<HANDLE>();
  // The token stores the process id, not a pointer, so it stays harmless when the process record
  // goes away.
  desk.processObjects.tokens[*token] = found->pid;
  return 1;
}

BOOL DeskAdvapi32::GetTokenInformation(HANDLE token, int informationClass, void* information, DWORD length,
                                       DWORD* returnLength) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto found = desk.processObjects.tokens.find(token);
  if (found == desk.processObjects.tokens.end()) return FailedCall(ERROR_INVALID_HANDLE);
  if (informationClass != TokenIntegrityLevel) return FailedCall(ERROR_INVALID_PARAMETER);
  const auto process = desk.processes.find(found->second);
  if (process == desk.processes.end()) return FailedCall(ERROR_INVALID_HANDLE);
  // The label, then its SID with one sub-authority (the level) right behind it.
  constexpr DWORD needed = sizeof(TOKEN_MANDATORY_LABEL) + sizeof(SID);
  // Reported before the buffer is checked, so a caller can ask with no buffer, allocate that many
  // bytes and call again.
  if (returnLength != nullptr) *returnLength = needed;
  if (information == nullptr || length < needed) return FailedCall(ERROR_INSUFFICIENT_BUFFER);
  auto* label = static_cast<TOKEN_MANDATORY_LABEL*>(information);
  // The label points at this SID inside the caller's own buffer, so the level can be read only as
  // long as that buffer lives.
  auto* sid = reinterpret_cast<SID*>(static_cast<BYTE*>(information) + sizeof(TOKEN_MANDATORY_LABEL));
  *sid = SID{1, 1, {0, 0, 0, 0, 0, 16}, {process->second.integrity}};
  *label = TOKEN_MANDATORY_LABEL{{sid, 0x20}};
  return 1;
}

}  // namespace desk
