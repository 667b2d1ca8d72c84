/*
 * Installs the speaker model and publishes its progress as snapshots of state, bytes done, total
 * and failure key. A request to ensure the model joins a running installation, or checks the
 * manifest and the disk and starts one, which moves the snapshot from downloading to ready or to
 * the ending chosen for its failure. The run's lock decides who starts; `state_` guards only the
 * stored snapshot.
 */
#include "Speech/SpeakerModelInstaller.h"

#include <algorithm>
#include <memory>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/RegistryModelInstall.h"

namespace {

// The returned function holds the installer, which holds the downloader, both by shared pointer:
// copies of the function share them, and they live as long as the last copy.
SpeakerModelInstaller::InstallFunction DefaultInstall() {
  auto downloader = std::make_shared<ModelDownload>();
  auto install = std::make_shared<RegistryModelInstall>(
      [downloader](ModelDownload::Source source, QString target, ModelDownload::Progress progress,
                   CancellationToken cancel) {
        return downloader->DownloadAsync(std::move(source), std::move(target), std::move(progress), std::move(cancel));
      });
  return [install](QString folder, PinnedModelManifest manifest, ModelDownload::Progress progress,
                   CancellationToken cancel) {
    return install->InstallAsync(std::move(folder), std::move(manifest), std::move(progress), std::move(cancel));
  };
}

}  // namespace

double SpeakerModelInstaller::Snapshot::Fraction() const {
  if (Total <= 0) return 0;
  // Clamped because the count can pass the total: 120 of 100 gives 1.0, not 1.2.
  return std::clamp(static_cast<double>(Done) / static_cast<double>(Total), 0.0, 1.0);
}

SpeakerModelInstaller::SpeakerModelInstaller(QString modelsFolder, ManifestFunction manifest, InstallFunction install)
    : folder_(modelsFolder.isEmpty() ? AppFolders::get_RecognitionModels() : std::move(modelsFolder)),
      manifest_(manifest ? std::move(manifest) : ManifestFunction(&CoreBridge::SpeakerModelManifest)),
      install_(install ? std::move(install) : DefaultInstall()) {
  // The folder and the manifest source are already set by the initialiser list, and both this call
  // and `IsInstalled` depend on them.
  const auto found = TryManifest();
  const std::int64_t total = found ? found->TotalBytes() : 0;
  current_ = {IsInstalled() ? QStringLiteral("ready") : QStringLiteral("notDownloaded"), 0, total, QString()};
}

SpeakerModelInstaller& SpeakerModelInstaller::Default() {
  static SpeakerModelInstaller installer;
  return installer;
}

std::optional<PinnedModelManifest> SpeakerModelInstaller::TryManifest() const {
  try {
    return manifest_();
  } catch (const CoreRefusedException&) {
    // A refusal by the core becomes "no manifest", which callers count as not installed with a
    // total of 0; other exceptions pass through.
    return std::nullopt;
  }
}

bool SpeakerModelInstaller::IsInstalled() {
  const auto manifest = TryManifest();
  return manifest && RegistryModelInstall::IsInstalled(folder_, *manifest);
}

void SpeakerModelInstaller::Set(const Snapshot& snapshot, bool raise) {
  {
    const std::lock_guard guard(state_);
    current_ = snapshot;
  }
  // Emitted after the lock's scope ends, so a directly connected slot does not run while `state_`
  // is held.
  if (raise) Q_EMIT Changed(snapshot);
}

SpeakerModelInstaller::Snapshot SpeakerModelInstaller::Status() {
  // The disk is consulted only between runs; during one, the snapshot stored by the installation
  // is the answer.
  if (!IsRunning()) {
    const auto manifest = TryManifest();
    const std::int64_t total = manifest ? manifest->TotalBytes() : 0;
    if (manifest && RegistryModelInstall::IsInstalled(folder_, *manifest)) {
      return {QStringLiteral("ready"), total, total, QString()};
    }
    // Only a stale "ready" is replaced, so an earlier failure and its key stay readable.
    const std::lock_guard guard(state_);
    // The files have gone since the model was ready.
    if (current_.State == QStringLiteral("ready")) current_ = {QStringLiteral("notDownloaded"), 0, total, QString()};
  }
  const std::lock_guard guard(state_);
  return current_;
}

QCoro::Task<> SpeakerModelInstaller::EnsureAsync(CancellationToken cancel) {
  QFuture<bool> task;
  {
    // One lock covers both the check and the start, so two simultaneous callers cannot start two
    // installations: the second takes the first one's future.
    const std::lock_guard guard(run_.Lock());
    if (run_.IsRunningLocked()) {
      task = run_.TaskLocked();
    } else {
      const auto manifest = TryManifest();
      if (manifest && RegistryModelInstall::IsInstalled(folder_, *manifest)) {
        const std::int64_t total = manifest->TotalBytes();
        Set({QStringLiteral("ready"), total, total, QString()});
        co_return;
      }
      if (!manifest) {
        Set({QStringLiteral("failed"), 0, 0, QStringLiteral("downloads.failure.unknown")});
        co_return;
      }
      task = run_.StartLocked(
          [this, manifest = *manifest](CancellationToken token) { return InstallAsync(manifest, token); });
    }
  }
  // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
  const std::function<void()> cancelRun = [this] { Cancel(); };
  // Awaited outside the lock's scope; holding it across the suspension would block callers who
  // only want to join.
  co_await InstallationRun::Await(task, cancel, cancelRun);
}

QCoro::Task<bool> SpeakerModelInstaller::InstallAsync(PinnedModelManifest manifest, CancellationToken token) {
  // At least 1, so that even a manifest of 0 bytes ends as 1 of 1, a fraction of 1.0 rather than
  // 0.
  const std::int64_t total = std::max<std::int64_t>(1, manifest.TotalBytes());
  std::exception_ptr failure;
  try {
    Set({QStringLiteral("downloading"), 0, total, QString()});
    // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
    const ModelDownload::Progress progress = [this, total](std::int64_t n) {
      Set({QStringLiteral("downloading"), n, total, QString()});
    };
    co_await install_(folder_, manifest, progress, token);
    // A finished install call is not enough: the files are checked again, and a mismatch takes the
    // same path as a failed download.
    if (!RegistryModelInstall::IsInstalled(folder_, manifest)) {
      throw SystemFailureException::Refused(QStringLiteral("квитанция модели отпечатков есть без проверенного файла"));
    }
    Set({QStringLiteral("ready"), total, total, QString()});
    co_return true;
  } catch (...) {
    // The exception stops here: listeners learn of it from the snapshot below, and the task's own
    // result is just false.
    failure = std::current_exception();
  }
  const auto ending = InstallationRun::EndingFor(failure);
  // Done returns to 0, so a run that broke off at 40 of 100 shows no leftover progress.
  Set({ending.State, 0, total, ending.FailureKey});
  co_return false;
}
