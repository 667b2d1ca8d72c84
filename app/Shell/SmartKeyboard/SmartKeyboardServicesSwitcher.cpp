#include <QtCore/QSet>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

// The names of the running processes, without ".exe", in the system's order; the snapshot is
// closed once they are read.
QStringList RunningProcessNames() {
  const HANDLE snapshot = NativeMethods::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("список процессов"),
                                                   static_cast<std::int32_t>(NativeMethods::GetLastError()));
  }
  QStringList names;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = NativeMethods::Process32FirstW(snapshot, &entry); more;
       more = NativeMethods::Process32NextW(snapshot, &entry)) {
    QString name = QString::fromUtf16(entry.szExeFile);
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
    names << name;
  }
  NativeMethods::CloseHandle(snapshot);
  return names;
}

}  // namespace

std::optional<QString> SmartKeyboardServices::DetectOtherSwitcherName() {
  try {
    CoreBridge::Request running = CoreBridge::Request::array();
    QSet<QString> seen;
    for (const QString& name : RunningProcessNames()) {
      const QString folded = name.toCaseFolded();
      if (name.isEmpty() || seen.contains(folded)) continue;
      seen.insert(folded);
      running.push_back({{"id", name.toStdString()}, {"name", name.toStdString()}});
    }
    const CoreBridge::Json answer = CoreBridge::LayoutFixOtherSwitcherMatch({{"system", "windows"}, {"running", running}});
    const auto found = answer.find("name");
    if (found == answer.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
  } catch (const SystemFailureException& failure) {
    AppLog::Note(QStringLiteral("чужой переключатель раскладки: ядро отказало — ") + failure.Message());
  } catch (const CoreRefusedException& failure) {
    AppLog::Note(QStringLiteral("чужой переключатель раскладки: ядро отказало — ") + failure.LogMessage());
  }
  return std::nullopt;
}
