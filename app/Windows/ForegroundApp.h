#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

#include "Windows/Win32/Win32Types.h"

// Which known application is in front, and which are on the desktop, with their window titles
// and, for browsers, the page address. Every call reads the system afresh; nothing fails.
namespace ForegroundApp {

struct Front {
  QString App, WindowTitle, Host, Url;
  bool operator==(const Front&) const = default;
};

struct Observation {
  DWORD ProcessId = 0;  // the family's root process
  QString Executable;
  ForegroundApp::Front Front;
  bool operator==(const Observation&) const = default;
};

using AddressReader = std::function<QString()>;
using Admission = std::function<bool(DWORD rootProcessId, const QString& executable)>;

// The known application in front; four empty texts for none or another program. Without an
// address reader a browser's address bar is read.
Front Now(const AddressReader& addressReader = {});
// One observation per visible, titled window of another program, in the order Windows lists them.
// The admission test decides which browsers' address bars are read.
QList<Observation> All(const Admission& admission = {});
// The host of an address, "https://" assumed when it has no scheme; empty when it does not parse.
QString HostOf(const QString& address);

}  // namespace ForegroundApp
