#pragma once

#include <QtCore/QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/Win32Types.h"

enum class PermissionState : std::int32_t { Granted = 0, Denied = 1, NotAsked = 2, Unknown = 3 };

// Whether the program may use the microphone (the system's privacy consent, where a machine-wide
// denial wins), and the way to the privacy settings page. Readings never fail: they degrade to
// NotAsked or Unknown.
class WindowsPermissions {
 public:
  using ConsentReader = std::function<std::optional<QString>(const QString& capability)>;
  using PageOpener = std::function<void(const QString& address)>;

  explicit WindowsPermissions(ConsentReader consentReader = ReadConsentFromRegistry,
                              PageOpener pageOpener = OpenSettingsPage);

  PermissionState State(SystemPermission permission) const;
  PermissionState MicrophoneState() const;
  // For the microphone, opens the privacy page where the user grants it; answers the state now.
  QCoro::Task<PermissionState> RequestAsync(SystemPermission permission) const;

  static std::optional<QString> ReadConsentFromRegistry(const QString& capability);
  static std::optional<QString> ReadValue(HKEY root, const QString& capability);
  // Starts the address through the shell; a refusal is SystemFailureException of kind Refused.
  static void OpenSettingsPage(const QString& address);

 private:
  ConsentReader consentReader_;
  PageOpener pageOpener_;
};
