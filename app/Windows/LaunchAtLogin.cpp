#include "Windows/LaunchAtLogin.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include "Windows/ProgramFile.h"
#include "Windows/Registry.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kApprovalKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
const QString kValueName = QStringLiteral("Pelkovox");
const QString kFamilyPrefix = QStringLiteral("Harnwick.Pelkovox_");

LPCWSTR Wide(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }

}  // namespace

QString RunKeyLaunchAtLogin::Command() {
  QString path = ProgramFilePath();
  path.remove(QLatin1Char('"'));
  return QLatin1Char('"') + path + QLatin1Char('"');
}

bool RunKeyLaunchAtLogin::DisabledByTaskManager() {
  Registry::OpenKey key(HKEY_CURRENT_USER, kApprovalKey);
  if (!key) return false;
  std::optional<Registry::Value> value = Registry::Read(key.get(), kValueName);
  return value && value->Type == REG_BINARY && !value->Data.isEmpty() && (value->Data[0] & 1) != 0;
}

bool RunKeyLaunchAtLogin::IsOn() const {
  Registry::OpenKey key(HKEY_CURRENT_USER, kRunKey);
  if (!key) return false;
  std::optional<QString> command = Registry::ReadText(key.get(), kValueName);
  return command && !command->isEmpty() && !DisabledByTaskManager();
}

bool RunKeyLaunchAtLogin::Set(bool on) const {
  HKEY key = nullptr;
  if (NativeMethods::RegCreateKeyExW(HKEY_CURRENT_USER, Wide(kRunKey), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                     &key, nullptr) != ERROR_SUCCESS) {
    return IsOn();
  }
  if (on) {
    QString command = Command();
    NativeMethods::RegSetValueExW(key, Wide(kValueName), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.utf16()),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(char16_t)));
  } else {
    NativeMethods::RegDeleteValueW(key, Wide(kValueName));
  }
  NativeMethods::RegCloseKey(key);
  return IsOn();
}

bool StartupTaskLaunchAtLogin::IsOn() const {
  return false;
}

bool StartupTaskLaunchAtLogin::Set(bool) const {
  return IsOn();
}

const LaunchAtLoginImplementation& LaunchAtLogin::Implementation() {
  static const RunKeyLaunchAtLogin runKey;
  static const StartupTaskLaunchAtLogin startupTask;
  if (PackageIdentity::IsPackaged()) return startupTask;
  return runKey;
}

bool LaunchAtLogin::IsOn() {
  if (PackageIdentity::StoreInstallationPresent()) return false;
  return Implementation().IsOn();
}

bool LaunchAtLogin::Set(bool on) {
  const bool inForce = !PackageIdentity::StoreInstallationPresent() && Implementation().Set(on);
  Q_EMIT Events().Changed(inForce);
  return inForce;
}

LaunchAtLoginEvents& LaunchAtLogin::Events() {
  static LaunchAtLoginEvents events;
  return events;
}

bool LaunchAtLogin::ResetToDefault() {
  if (!IsOn()) return true;
  return !Set(false);
}

bool PackageIdentity::IsPackaged() {
  UINT length = 0;
  return NativeMethods::GetCurrentPackageFullName(&length, nullptr) != APPMODEL_ERROR_NO_PACKAGE;
}

bool PackageIdentity::StoreInstallationPresent() {
  return !IsPackaged() && FindInstalledStorePackageFolder().has_value();
}

std::optional<QString> PackageIdentity::DetectFamilyName() {
  if (!IsPackaged()) return FindInstalledStorePackageFolder();
  UINT length = 0;
  NativeMethods::GetCurrentPackageFamilyName(&length, nullptr);
  if (length == 0) return std::nullopt;
  std::u16string buffer(length, u'\0');
  if (NativeMethods::GetCurrentPackageFamilyName(&length, buffer.data()) != 0) return std::nullopt;
  return QString::fromUtf16(buffer.data(), static_cast<qsizetype>(length) - 1);
}

QString PackageIdentity::PackagesRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Packages");
}

std::optional<QString> PackageIdentity::FindInstalledStorePackageFolder() {
  QString root = PackagesRoot();
  if (!QFileInfo(root).isDir()) return std::nullopt;
  // In the order the file system lists the folders.
  QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot);
  while (folders.hasNext()) {
    QString name = QFileInfo(folders.next()).fileName();
    if (name.startsWith(kFamilyPrefix, Qt::CaseInsensitive)) return name;
  }
  return std::nullopt;
}

std::optional<QString> PackageIdentity::RealLocalAppDataRoot() {
  std::optional<QString> family = DetectFamilyName();
  if (!family) return std::nullopt;
  return PackagesRoot() + QLatin1Char('/') + *family + QStringLiteral("/LocalCache/Local");
}

void ApplicationRestart::Register() {
  NativeMethods::RegisterApplicationRestart(nullptr, 0);
}
