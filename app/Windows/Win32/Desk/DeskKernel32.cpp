/*
 * Answers kernel32 calls and COM object creation from the state held in Desktop rather than from
 * the operating system. Methods that touch the desk's tables hold its mutex for their whole body.
 * A process handle is a key in processHandles that leads to a process id, so OpenProcess comes
 * before QueryFullProcessImageNameW, and CloseHandle removes the key. The kernel32 failures set
 * the last error and return zero or null, while CoCreateInstance reports through its HRESULT.
 */
#include <algorithm>
#include <mutex>

#include "Windows/Win32/Desk/DeskAudio.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/DeskMediaObjects.h"
#include "Windows/Win32/Desk/DeskNetworkCost.h"
#include "Windows/Win32/NetworkCost.h"
#include "Windows/Win32/Sapi.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/DeskSpelling.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
// The program's module: one fixed handle, as Windows maps the executable once.
const HMODULE kProgramModule = reinterpret_cast<HMODULE>(0x140000000);

}  // namespace

// The mutex is taken before CurrentThreadLocked is called, and the id is copied out while it is
// still held.
DWORD DeskKernel32::GetCurrentThreadId() {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  return desk.CurrentThreadLocked().tid;
}

ULONGLONG DeskKernel32::GetTickCount64() { return static_cast<ULONGLONG>(Desktop::Current().clock.Now()); }

// Only a null name, meaning the program itself, resolves. Every named module is reported as not
// found.
HMODULE DeskKernel32::GetModuleHandleW(LPCWSTR name) {
  if (name == nullptr) return kProgramModule;
  Win32Backend::SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HANDLE DeskKernel32::OpenProcess(DWORD, BOOL, DWORD processId) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto found = desk.processes.find(processId);
  if (found == desk.processes.end() || !found->second.alive) {
    Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto handle = desk.NewHandle<HANDLE>();
  // The handle maps to the id, not to the process record, so a later query looks the process up
  // again and notices if it has ended.
  desk.processHandles[handle] = processId;
  return handle;
}

BOOL DeskKernel32::QueryFullProcessImageNameW(HANDLE process, DWORD, LPWSTR buffer, DWORD* size) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  const auto handle = desk.processHandles.find(process);
  if (handle == desk.processHandles.end() || size == nullptr || buffer == nullptr) {
    Win32Backend::SetLastError(handle == desk.processHandles.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto found = desk.processes.find(handle->second);
  // An ended process keeps its handle valid but its image can no longer be read.
  if (found == desk.processes.end() || !found->second.alive) {
    Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string& image = found->second.image;
  // The size counts characters including the terminator, hence "<=": an image path of 20
  // characters needs a size of at least 21, and success writes back 20. On failure the size is
  // left as it was.
  if (*size <= image.size()) {
    Win32Backend::SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(image.begin(), image.end(), buffer);
  buffer[image.size()] = 0;
  *size = static_cast<DWORD>(image.size());
  return 1;
}

BOOL DeskKernel32::CloseHandle(HANDLE handle) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  // The tables are tried in turn and the first that holds the handle drops it. Closing the same
  // handle again finds nothing and fails.
  if (desk.processHandles.erase(handle) == 0 && desk.processObjects.snapshots.erase(handle) == 0 &&
      desk.processObjects.tokens.erase(handle) == 0) {
    Win32Backend::SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return 1;
}

int DeskKernel32::LCIDToLocaleName(LCID locale, LPWSTR buffer, int capacity, DWORD) {
  for (const auto& layout : KnownLayouts()) {
    if (layout.language != locale) continue;
    // The count includes the terminator, so "en-US" needs and returns 6. A null buffer is treated
    // like one that is too small.
    const int needed = static_cast<int>(layout.localeName.size()) + 1;
    if (buffer == nullptr || capacity < needed) {
      Win32Backend::SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::copy(layout.localeName.begin(), layout.localeName.end(), buffer);
    buffer[needed - 1] = 0;
    return needed;
  }
  Win32Backend::SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

HRESULT DeskOle32::CoCreateInstance(const CLSID& classId, void*, DWORD, const IID& interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Audio and media.
  if (classId == CLSID_MMDeviceEnumerator) {
    IUnknown* created = NewDeviceEnumerator();
    const HRESULT result = created->QueryInterface(interfaceId, object);
    // QueryInterface has given the caller its own reference, so the creating one is dropped here.
    // If the interface was refused, this release is the last and frees the object.
    created->Release();
    return result;
  }
  if (classId == CLSID_SpellCheckerFactory) return CreateSpellCheckerFactory(interfaceId, object);
  if (classId == CLSID_CUIAutomation || classId == CLSID_CUIAutomation8) return CreateUiaClient(interfaceId, object);
  if (classId == CLSID_SpVoice) return CreateVoice(interfaceId, object);
  if (classId == CLSID_MFMediaEngineClassFactory) return CreateMediaEngineFactory(interfaceId, object);
  if (classId == CLSID_NetworkListManager) return CreateNetworkCostManager(interfaceId, object);
  return REGDB_E_CLASSNOTREG;
}

}  // namespace desk
