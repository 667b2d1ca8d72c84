#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/PinnedModelManifest.h"
#include "Speech/InstallationRun.h"
#include "Speech/ModelDownload.h"

// Installs one pinned model on request and reports its state as snapshots. Nothing in it is
// specific to the speaker model it installs by default.
class SpeakerModelInstaller : public QObject {
  Q_OBJECT
 public:
  struct Snapshot {
    QString State;  // "notDownloaded", "downloading", "ready", "failed" or "cancelled"
    std::int64_t Done = 0;
    std::int64_t Total = 0;
    QString FailureKey;
    double Fraction() const;
    bool operator==(const Snapshot&) const = default;
  };
  // May throw `CoreRefusedException`, read as no manifest.
  using ManifestFunction = std::function<PinnedModelManifest()>;
  using InstallFunction = std::function<QCoro::Task<>(QString, PinnedModelManifest, ModelDownload::Progress,
                                                      CancellationToken)>;

  // Empty arguments take the defaults: the recognition models folder, the core's speaker model
  // manifest and a registry model installation.
  explicit SpeakerModelInstaller(QString modelsFolder = {}, ManifestFunction manifest = {},
                                 InstallFunction install = {});

  static SpeakerModelInstaller& Default();

  bool IsInstalled();
  bool IsRunning() const { return run_.IsRunning(); }
  Snapshot Status();
  // One installation for every caller that asks while it runs.
  QCoro::Task<> EnsureAsync(CancellationToken cancel = {});
  void Cancel() { run_.Cancel(); }
  std::optional<PinnedModelManifest> TryManifest() const;

 Q_SIGNALS:
  void Changed(const SpeakerModelInstaller::Snapshot& snapshot);

 private:
  QCoro::Task<bool> InstallAsync(PinnedModelManifest manifest, CancellationToken token);
  void Set(const Snapshot& snapshot, bool raise = true);

  QString folder_;
  ManifestFunction manifest_;
  InstallFunction install_;
  InstallationRun run_;
  mutable std::mutex state_;
  Snapshot current_;
};

Q_DECLARE_METATYPE(SpeakerModelInstaller::Snapshot)
