#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"
#include "Foundation/PinnedModelManifest.h"
#include "Speech/BundledRecognitionModel.h"
#include "Speech/InstallationRun.h"
#include "Speech/ModelDownload.h"
#include "Speech/ParakeetRegistry.h"
#include "Speech/RecognitionModelUpdateStore.h"
#include "Speech/RegistryModelInstall.h"

// Owns the speech recogniser's model on disk: the "base" tier (the published archive, unpacked
// into the recognition models folder) and the "tuned" tier (a registry model or the shipped one).
// Installs a tier on demand as one shared installation and publishes its progress as snapshots.
class RecognitionModelInstaller : public QObject {
  Q_OBJECT
 public:
  struct Snapshot {
    QString State;  // "notDownloaded", "downloading", "ready", "failed" or "cancelled"
    std::int64_t Done = 0;
    std::int64_t Total = 0;
    bool Extracting = false;
    QString FailureKey;
    double Fraction() const;
    bool operator==(const Snapshot&) const = default;
  };
  struct Model {
    std::optional<QString> Folder;
    std::optional<PinnedModelManifest> Manifest;
  };
  using Extractor = std::function<QCoro::Task<>(QString, QString, CancellationToken)>;

  // Every member left empty takes its default.
  struct Options {
    QString Folder;
    std::optional<ModelDownload::Source> BaseSource;
    std::shared_ptr<ModelDownload> Downloader;
    Extractor Extract;
    std::shared_ptr<ParakeetRegistry> Registry;
    std::optional<RegistryModelInstall> RegistryInstall;
    std::optional<RecognitionModelUpdateStore> UpdateStore;
    QString ShippedModels;
  };

  static constexpr auto kBaseReceipt = ".pelkovox-parakeet-base-installed.json";
  static constexpr auto kTunedReceipt = ".pelkovox-parakeet-installed.json";

  explicit RecognitionModelInstaller(Options options = {});

  // The folder of the models shipped with the program: "models" beside it, unless this run named
  // another one before its first installer was made (the self-test names its toy recogniser).
  static QString ShippedModels();
  static void ShipModelsFrom(const QString& folder);

  // The process's one installer, over the recognition models folder, with the recognition
  // registry fetched through `RegistryFetch`. Built on first use.
  static RecognitionModelInstaller& Shared();
  // The body of a successful GET of `address` through the program's HTTP sender (purpose
  // "registry"); none for any other status and for any network failure.
  static QCoro::Task<std::optional<QString>> RegistryFetch(QString address, CancellationToken cancel);

  // The hooks the shell sets after construction.
  std::function<std::optional<QString>()> WantedTier = [] { return std::optional<QString>(); };
  std::function<bool()> MayUseRegistry = [] { return true; };

  Snapshot Current() const;
  // The folder the published archive is unpacked into.
  const QString& ModelsFolder() const { return folder_; }
  Model SelectedModel();
  std::optional<BundledRecognitionModel> AvailableBundle() const;
  std::optional<std::int64_t> BundledBytesFor(const QString& folder) const;
  bool UsesBundledModel();
  bool IsRunning() const { return run_.IsRunning(); }
  // The registry of offered models; none when this installer has no registry.
  const std::shared_ptr<ParakeetRegistry>& Registry() const { return registry_; }
  // One installation at a time: a second caller shares the running one, whatever tier it asks.
  QCoro::Task<bool> EnsureTierAsync(std::optional<QString> tier = std::nullopt, CancellationToken cancel = {});
  void Cancel() { run_.Cancel(); }
  std::optional<QString> InstalledTierName();
  bool IsTierInstalled(const QString& tier);
  CoreBridge::ModelUpdateDecisionRecord UpdateDecision();
  QCoro::Task<> RefreshOfferAsync(CancellationToken cancel = {});
  void AnswerUpdate(const QString& revision, bool update);
  QCoro::Task<bool> UpdateAsync(QString revision);
  QStringList RemoveTier(const QString& tier);
  void RemoveInstalled();
  std::optional<QString> UsageModelSlug(const QString& folder);

 Q_SIGNALS:
  void Changed(const RecognitionModelInstaller::Snapshot& snapshot);

 private:
  Model ModelForTier(const QString& tier);
  std::optional<PinnedModelManifest> DownloadedManifest();
  void RememberInstalled(const PinnedModelManifest& manifest);
  void RememberBaseInstalled() const;
  bool TierSatisfied(const std::optional<QString>& tier);
  Snapshot ReadySnapshot(const std::optional<QString>& tier);
  Snapshot RestingSnapshot();
  QString SelectedOrRoot();
  void Publish(const Snapshot& snapshot);
  void ForgetTuned();

  QCoro::Task<bool> InstallAsync(std::optional<QString> tier, CancellationToken token);
  QCoro::Task<bool> InstallBaseAsync(CancellationToken token);
  QCoro::Task<bool> InstallFromRegistryAsync(PinnedModelManifest manifest, CancellationToken token);
  // A failure the interface shows becomes a snapshot and false; any other is thrown again.
  bool Settle(std::exception_ptr failure, std::int64_t done, std::int64_t total);

  QString folder_;
  ModelDownload::Source baseSource_;
  std::shared_ptr<ModelDownload> downloader_;
  Extractor extract_;
  std::shared_ptr<ParakeetRegistry> registry_;
  RegistryModelInstall registryInstall_;
  RecognitionModelUpdateStore updateStore_;
  std::optional<BundledRecognitionModel> bundle_;

  InstallationRun run_;
  mutable std::mutex state_;
  Snapshot current_;
  std::optional<PinnedModelManifest> cachedManifest_;
};

Q_DECLARE_METATYPE(RecognitionModelInstaller::Snapshot)
