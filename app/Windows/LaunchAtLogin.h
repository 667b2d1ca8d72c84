#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

// One way of starting the program at login. Both are stateless; `Set` answers the state in force
// afterwards, and failures of the system turn into "off".
class LaunchAtLoginImplementation {
 public:
  virtual ~LaunchAtLoginImplementation() = default;
  virtual bool IsOn() const = 0;
  virtual bool Set(bool on) const = 0;
};

// Plain installations: the per-user Run value "Pelkovox" holding the quoted program path, unless
// the user disabled the entry in the task manager's start-up list.
class RunKeyLaunchAtLogin final : public LaunchAtLoginImplementation {
 public:
  bool IsOn() const override;
  bool Set(bool on) const override;
  static bool DisabledByTaskManager();
  // The program's full path without double quotes, wrapped in double quotes.
  static QString Command();
};

// Packaged installations: the package's startup task "PelkovoxAutoStart". Without a package
// identity the task cannot be reached, which counts as off.
class StartupTaskLaunchAtLogin final : public LaunchAtLoginImplementation {
 public:
  bool IsOn() const override;
  bool Set(bool on) const override;
};

// The process-wide side of the one switch: its change event.
class LaunchAtLoginEvents : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  // Raised on the changing thread after a change was asked, with the state in force afterwards.
  void Changed(bool on);
};

// The one switch the program sees. A plain copy never competes with an installed packaged one:
// while both exist it answers off and changes nothing.
class LaunchAtLogin {
 public:
  static const LaunchAtLoginImplementation& Implementation();
  static bool IsOn();
  // Raises `Changed` after asking.
  static bool Set(bool on);
  static LaunchAtLoginEvents& Events();
  // True when start at login is off afterwards; when it is already off nothing is touched.
  static bool ResetToDefault();
};

// Whether the process runs with a package identity, and where a packaged installation lives.
class PackageIdentity {
 public:
  static bool IsPackaged();
  static bool StoreInstallationPresent();
  static std::optional<QString> DetectFamilyName();
  // The user's local application data folder followed by "Packages".
  static QString PackagesRoot();
  static std::optional<QString> FindInstalledStorePackageFolder();
  static std::optional<QString> RealLocalAppDataRoot();
};

class ApplicationRestart {
 public:
  // Asks the system to start the program again, without arguments, after a crash, a hang, an
  // update or a reboot.
  static void Register();
};
