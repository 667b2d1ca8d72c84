#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/Stores/AppUpdateSettingsStore.h"
#include "Web/UpdateCheckService.h"

enum class UpdatePhase : std::int32_t {
  Idle = 0,
  Checking = 1,
  UpToDate = 2,
  Available = 3,
  Installing = 4,
  InstallerStarted = 5,
  Failed = 6
};

// A newer build the signed feed offers.
struct UpdateOffer {
  QString Version;
  QString Address;
  QString Sha256;
  QString Notes;
  std::int64_t Size = 0;
  bool operator==(const UpdateOffer&) const = default;
};

// The program's self-update: checks the signed feed, and on the user's word downloads the offered
// installer, checks its digest and starts it. The installer runs only from a feed the core found
// signed and a download whose SHA-256 is the signed one; nothing half-downloaded stays behind.
class AppUpdater : public QObject {
  Q_OBJECT

 public:
  static inline const QString FailedKey = QStringLiteral("settings.about.checkFailed");
  static inline const QString DefaultFileName = QStringLiteral("Pelkovox-Setup.exe");
  static inline const QString InstallerArguments = QStringLiteral("/VERYSILENT /SUPPRESSMSGBOXES /NORESTART");
  // How long an installer download may bring no byte before it is ended.
  static inline std::chrono::milliseconds StalledAfter{60'000};

  struct Options {
    std::optional<UpdateCheckService> Feed;
    std::optional<AppUpdateSettingsStore> Settings;
    std::function<QStringList()> Keys;
    std::function<QString()> CurrentVersion;
    std::function<QDateTime()> Clock;
    QString UpdatesFolder;
    // The sender of each installer download; the program's defaults when not given.
    std::function<std::shared_ptr<PelkoHttp>()> Http;
  };

  explicit AppUpdater(Options options = {});
  // The process's one updater, made with every default on first use.
  static AppUpdater& Shared();

  const AppUpdateSettingsStore& Settings() const { return settings_; }
  void SetAutomaticallyChecks(bool on);
  bool CheckDue() const;

  UpdatePhase Phase() const;
  QString MessageKey() const;
  std::optional<UpdateOffer> Offer() const;
  void Publish(UpdatePhase phase, std::optional<UpdateOffer> offer, QString messageKey);

  QCoro::Task<> CheckAsync(CancellationToken cancellation = {});
  QCoro::Task<bool> InstallPendingAsync(CancellationToken cancellation = {});
  QCoro::Task<> DownloadAsync(UpdateOffer offer, QString target, CancellationToken cancellation);
  // One plain file name from the address's last path segment, else the default name.
  static QString FileNameFrom(const QString& address);

 Q_SIGNALS:
  void Changed();
  void InstallerLaunched();

 private:
  QCoro::Task<> RunCheckAsync(CancellationToken cancellation);
  void StartInstaller(const QString& path);

  UpdateCheckService feed_;
  AppUpdateSettingsStore settings_;
  std::function<QStringList()> keys_;
  std::function<QString()> currentVersion_;
  std::function<QDateTime()> clock_;
  QString updatesFolder_;
  std::function<std::shared_ptr<PelkoHttp>()> http_;
  std::atomic<bool> checking_{false};
  std::atomic<bool> installing_{false};
  mutable std::mutex stateLock_;
  UpdatePhase phase_ = UpdatePhase::Idle;
  std::optional<UpdateOffer> offer_;
  QString messageKey_;
};
