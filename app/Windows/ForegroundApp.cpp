#include "Windows/ForegroundApp.h"

#include <QtCore/QUrl>

#include <vector>

#include "Windows/BrowserAddress.h"
#include "Windows/ProcessFamily.h"
#include "Windows/Win32/NativeMethods.h"

namespace ForegroundApp {

namespace {

QString WithoutExtension(const QString& file) {
  const qsizetype dot = file.lastIndexOf(QChar(u'.'));
  return dot < 0 ? file : file.left(dot);
}

// The application id of a process name without extension; empty for an unknown program.
QString AppIdOf(const QString& processName) {
  static const std::pair<const char16_t*, const char16_t*> known[] = {
      {u"Zoom", u"zoom"},   {u"Teams", u"teams"},   {u"ms-teams", u"teams"}, {u"slack", u"slack"},
      {u"chrome", u"chrome"}, {u"msedge", u"edge"}, {u"Arc", u"arc"},        {u"firefox", u"firefox"},
  };
  for (const auto& [name, id] : known)
    if (processName.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0) return QString::fromUtf16(id);
  return {};
}

bool IsBrowser(const QString& id) {
  return id == u"chrome" || id == u"edge" || id == u"arc" || id == u"firefox";
}

QString TitleOf(HWND window) {
  WCHAR buffer[512] = {};
  const int length = NativeMethods::GetWindowTextW(window, buffer, 512);
  return QString::fromUtf16(buffer, length > 0 ? length : 0);
}

BOOL Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return 1;
}

}  // namespace

Front Now(const AddressReader& addressReader) {
  const HWND window = NativeMethods::GetForegroundWindow();
  if (window == nullptr) return {};
  DWORD processId = 0;
  NativeMethods::GetWindowThreadProcessId(window, &processId);
  const QString id = AppIdOf(WithoutExtension(NativeMethods::ProcessNameOf(processId)));
  if (id.isEmpty()) return {};
  const QString title = TitleOf(window);
  QString address;
  if (IsBrowser(id)) address = addressReader ? addressReader() : BrowserAddress::Of(window);
  return Front{id, title, HostOf(address), address};
}

QList<Observation> All(const Admission& admission) {
  std::vector<HWND> windows;
  NativeMethods::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&windows));
  const DWORD own = NativeMethods::GetCurrentProcessId();
  QList<Observation> observations;
  for (const HWND window : windows) {
    if (!NativeMethods::IsWindowVisible(window)) continue;
    DWORD processId = 0;
    NativeMethods::GetWindowThreadProcessId(window, &processId);
    if (processId == 0 || processId == own) continue;
    const auto [executable, root] = ProcessFamily::Root(processId);
    if (executable.isEmpty()) continue;
    const QString bareName = WithoutExtension(executable);
    QString id = AppIdOf(bareName);
    if (id.isEmpty()) id = QStringLiteral("other");
    const QString title = TitleOf(window);
    if (title.isEmpty()) continue;
    QString address;
    if (IsBrowser(id) && (!admission || admission(root, executable))) address = BrowserAddress::Of(window);
    // Titles of unknown programs are not collected.
    const QString shownTitle = id == u"other" ? bareName : title;
    observations.append(Observation{root, executable, Front{id, shownTitle, HostOf(address), address}});
  }
  return observations;
}

QString HostOf(const QString& address) {
  if (address.isEmpty()) return {};
  const QString absolute = address.contains(QStringLiteral("://")) ? address : QStringLiteral("https://") + address;
  const QUrl url(absolute, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return {};
  return url.host();
}

}  // namespace ForegroundApp
