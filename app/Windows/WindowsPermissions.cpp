#include "Windows/WindowsPermissions.h"

#include "Windows/Registry.h"
#include "Windows/ShellOpen.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

QString ConsentKey(const QString& capability) {
  return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\") +
         capability;
}

}  // namespace

WindowsPermissions::WindowsPermissions(ConsentReader consentReader, PageOpener pageOpener)
    : consentReader_(std::move(consentReader)), pageOpener_(std::move(pageOpener)) {}

PermissionState WindowsPermissions::State(SystemPermission permission) const {
  switch (permission) {
    case SystemPermission::Microphone:
      return MicrophoneState();
    case SystemPermission::SpeechRecognition:
    case SystemPermission::Accessibility:
      return PermissionState::Granted;
    default:
      return PermissionState::Unknown;
  }
}

PermissionState WindowsPermissions::MicrophoneState() const {
  std::optional<QString> consent = consentReader_(QStringLiteral("microphone"));
  if (!consent) return PermissionState::NotAsked;
  if (*consent == QLatin1String("Allow")) return PermissionState::Granted;
  if (*consent == QLatin1String("Deny")) return PermissionState::Denied;
  return PermissionState::Unknown;
}

QCoro::Task<PermissionState> WindowsPermissions::RequestAsync(SystemPermission permission) const {
  if (permission == SystemPermission::Microphone) pageOpener_(QStringLiteral("ms-settings:privacy-microphone"));
  co_return State(permission);
}

std::optional<QString> WindowsPermissions::ReadConsentFromRegistry(const QString& capability) {
  std::optional<QString> machine = ReadValue(HKEY_LOCAL_MACHINE, capability);
  if (machine == QLatin1String("Deny")) return machine;
  std::optional<QString> user = ReadValue(HKEY_CURRENT_USER, capability);
  return user ? user : machine;
}

std::optional<QString> WindowsPermissions::ReadValue(HKEY root, const QString& capability) {
  Registry::OpenKey key(root, ConsentKey(capability));
  if (!key) return std::nullopt;
  return Registry::ReadText(key.get(), QStringLiteral("Value"));
}

void WindowsPermissions::OpenSettingsPage(const QString& address) {
  if (!ShellOpen(address)) {
    throw SystemFailureException::Refused(QStringLiteral("не открылась страница «Параметров» ") + address +
                                          QStringLiteral(": код Windows ") +
                                          QString::number(NativeMethods::GetLastError()));
  }
}
