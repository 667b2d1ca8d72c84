#include "Windows/ProcessFamily.h"

#include <map>
#include <set>

#include "Windows/Win32/NativeMethods.h"

namespace ProcessFamily {

std::pair<QString, DWORD> Root(DWORD processId) {
  QString name = NativeMethods::ProcessNameOf(processId);
  const HANDLE snapshot = NativeMethods::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) return {name, processId};
  std::map<DWORD, DWORD> parents;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = NativeMethods::Process32FirstW(snapshot, &entry); more;
       more = NativeMethods::Process32NextW(snapshot, &entry))
    parents[entry.th32ProcessID] = entry.th32ParentProcessID;
  NativeMethods::CloseHandle(snapshot);

  std::set<DWORD> seen;
  while (seen.insert(processId).second) {
    const auto parent = parents.find(processId);
    if (parent == parents.end() || parent->second == 0) break;
    const QString parentName = NativeMethods::ProcessNameOf(parent->second);
    const bool sameProgram = parentName.compare(name, Qt::CaseInsensitive) == 0;
    const bool webView = name.compare(QStringLiteral("msedgewebview2.exe"), Qt::CaseInsensitive) == 0;
    if (parentName.isEmpty() || !(sameProgram || webView)) break;
    processId = parent->second;
    name = parentName;
  }
  return {name, processId};
}

}  // namespace ProcessFamily
