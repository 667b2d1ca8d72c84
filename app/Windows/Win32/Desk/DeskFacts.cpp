/*
 * Answers the program's questions about languages, power, its own path and packaging, and records
 * its restart registrations and document starts instead of carrying them out. The Driver methods
 * set the answers or failures beforehand and read the records afterwards. Both sides meet in the
 * desk's shell settings and process table, under the desk lock.
 */
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <algorithm>
#include <mutex>

#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "Windows/Win32/Desk/FailedCall.h"
#include "Windows/Win32/Win32Constants.h"

// Machine facts, the program's identity and the shell's document start, as desk settings the
// driver changes. The desk program never runs packaged.

namespace desk {

namespace {

constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_GEN_FAILURE = 31;

// Keeps the system's order of preference and drops repeated tags, the first one staying.
std::vector<std::u16string> LocaleLanguages() {
  std::vector<std::u16string> languages;
  for (const QString& name : QLocale::system().uiLanguages()) {
    std::u16string tag = name.toStdU16String();
    if (std::find(languages.begin(), languages.end(), tag) == languages.end()) languages.push_back(tag);
  }
  return languages;
}

}  // namespace

// A null buffer asks for the size, counted in characters with the NULs. For "en-US" and "de" that
// is 5 + 1 + 2 + 1 + 1 = 10, with a count of 2.
BOOL DeskKernel32::GetUserPreferredUILanguages(DWORD flags, ULONG* count, WCHAR* buffer, ULONG* size) {
  if (size == nullptr || count == nullptr || flags != MUI_LANGUAGE_NAME) return FailedCall(ERROR_INVALID_PARAMETER);
  std::vector<std::u16string> languages;
  {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    if (desk.shell.uiLanguagesFail) return FailedCall(ERROR_PROC_NOT_FOUND);
    languages = desk.shell.uiLanguages.value_or(std::vector<std::u16string>());
  }
  // An empty list set by the driver means the same as none set: the machine's own languages are
  // used.
  if (languages.empty()) languages = LocaleLanguages();
  // Names, each ended by a NUL, and one more NUL after the last.
  std::u16string list;
  for (const std::u16string& language : languages) list += language + u'\0';
  list += u'\0';
  *count = static_cast<ULONG>(languages.size());
  if (buffer == nullptr) {
    *size = static_cast<ULONG>(list.size());
    return 1;
  }
  // Nothing is written to a short buffer, but size is updated so that the caller can retry with
  // enough room.
  if (*size < list.size()) {
    *size = static_cast<ULONG>(list.size());
    return FailedCall(ERROR_INSUFFICIENT_BUFFER);
  }
  std::copy(list.begin(), list.end(), buffer);
  *size = static_cast<ULONG>(list.size());
  return 1;
}

// Only the AC line status comes from the desk; the other fields are fixed.
BOOL DeskKernel32::GetSystemPowerStatus(SYSTEM_POWER_STATUS* status) {
  if (status == nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  if (desk.shell.powerStatusFails) return FailedCall(ERROR_GEN_FAILURE);
  *status = SYSTEM_POWER_STATUS{desk.shell.acLineStatus, 255, 255, 0, 0xFFFFFFFF, 0xFFFFFFFF};
  return 1;
}

DWORD DeskKernel32::GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  // Only the program itself, asked for by a null module, has a known path.
  if (module != nullptr) return FailedCall(ERROR_INVALID_PARAMETER);
  std::u16string image;
  {
    Desktop& desk = Desktop::Current();
    std::lock_guard lock(desk.mu);
    image = desk.processes[desk.selfPid].image;
  }
  // Must come before the length is worked out, as size - 1 would wrap around for 0.
  if (buffer == nullptr || size == 0) return FailedCall(ERROR_INSUFFICIENT_BUFFER);
  // Cut to the buffer, always terminated, as Windows does.
  DWORD copied = std::min<DWORD>(static_cast<DWORD>(image.size()), size - 1);
  // With a path of 10 characters and a size of 8, 7 are copied, the NUL goes to index 7 and 7 is
  // returned with the last error set. A size of 11 fits it whole.
  std::copy_n(image.begin(), copied, buffer);
  buffer[copied] = 0;
  if (copied < image.size()) Win32Backend::SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return copied;
}

LONG DeskKernel32::GetCurrentPackageFullName(UINT*, WCHAR*) {
  return APPMODEL_ERROR_NO_PACKAGE;
}

LONG DeskKernel32::GetCurrentPackageFamilyName(UINT*, WCHAR*) {
  return APPMODEL_ERROR_NO_PACKAGE;
}

HRESULT DeskKernel32::RegisterApplicationRestart(LPCWSTR, DWORD) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  // Each call counts, whatever its arguments, so a repeated registration shows in the total.
  ++desk.shell.restartRegistrations;
  return S_OK;
}

BOOL DeskShell32::ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW) || info->lpFile == nullptr) {
    return FailedCall(ERROR_INVALID_PARAMETER);
  }
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  // Checked before anything is recorded, so a start that fails leaves no entry in openedUris.
  if (desk.shell.shellExecuteFails) return FailedCall(ERROR_FILE_NOT_FOUND);
  // A started program is recorded with its arguments, as its command line.
  std::u16string opened(reinterpret_cast<const char16_t*>(info->lpFile));
  // File "a.exe" with parameters "/x" is recorded as "a.exe /x"; without parameters the file
  // stands alone.
  if (info->lpParameters != nullptr) opened += u" " + std::u16string(reinterpret_cast<const char16_t*>(info->lpParameters));
  desk.shell.openedUris.push_back(opened);
  return 1;
}

// No value makes the language query fail, while an empty list makes it fall back to the system's
// languages.
void Driver::SetUiLanguages(const std::optional<std::vector<std::u16string>>& languages) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.uiLanguagesFail = !languages.has_value();
  Desk().shell.uiLanguages = languages;
}

void Driver::SetAcLineStatus(BYTE status) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.acLineStatus = status;
}

void Driver::FailPowerStatus(bool fail) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.powerStatusFails = fail;
}

void Driver::SetProgramPath(const std::u16string& image) {
  std::lock_guard lock(Desk().mu);
  Desk().processes[Desk().selfPid].image = image;
}

std::vector<std::u16string> Driver::OpenedUris() {
  std::lock_guard lock(Desk().mu);
  // Returns a copy made under the lock, so later starts don't alter what the caller holds.
  return Desk().shell.openedUris;
}

void Driver::FailShellExecute(bool fail) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.shellExecuteFails = fail;
}

int Driver::RestartRegistrations() {
  std::lock_guard lock(Desk().mu);
  return Desk().shell.restartRegistrations;
}

}  // namespace desk
