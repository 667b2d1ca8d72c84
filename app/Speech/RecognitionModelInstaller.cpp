/*
 * Installs, selects, updates and removes the recognition model, which comes in two tiers: a base
 * archive unpacked into the root folder, and a tuned model from the registry or shipped with the
 * program. What is installed is judged from the files on disk, with receipts telling which tuned
 * manifest was installed and which tier is newer. EnsureTierAsync and UpdateAsync share one run at
 * a time, started and joined under the run lock, and removal is refused while it lasts. Each stage
 * goes through Publish, which stores the snapshot and then signals it. The state lock covers only
 * the snapshot and the remembered manifest, and is taken inside the run lock, not around it.
 */
#include "Speech/RecognitionModelInstaller.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Network/NetworkSettings.h"
#include "Foundation/Network/PelkoHttp.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/ModelArchive.h"
#include "Speech/SherpaModelFiles.h"

namespace {

const QString kBase = QStringLiteral("base");
const QString kTuned = QStringLiteral("tuned");

// Every name but "tuned" leads to "tuned".
QString OtherTier(const QString& tier) { return tier == kTuned ? kBase : kTuned; }

// Compares the text alone, ignoring case: a trailing slash or another separator makes two folders
// differ.
bool SameFolder(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The shipped models this run named instead of those beside the program; empty when none.
QString& NamedShippedModels() {
  // A local static is built on first use, so a folder named early in the start is kept whatever
  // the order of other globals.
  static QString folder;
  return folder;
}

double NowSeconds() { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); }

// None for a missing file, which lets InstalledTierName tell "no receipt" from an old one.
std::optional<QDateTime> WrittenAt(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return std::nullopt;
  return info.lastModified().toUTC();
}

// A folder under the registry folder that a tuned installation made.
bool HasParakeetReceipt(const QString& folder) {
  // Decides what RemoveTier may delete: a folder whose receipt is missing, unreadable or carries
  // another id is left alone.
  try {
    const auto receipt = StoreFile::ReadObject(folder + QLatin1Char('/') + QString::fromLatin1(RegistryModelInstall::kSnapshotReceipt));
    const auto id = receipt.find("id");
    return id != receipt.end() && id->is_string() && id->get<std::string>() == "parakeet";
  } catch (const StoreException&) {
    return false;
  }
}

}  // namespace

// Kept within 0 and 1 for any counts: 25 of 100 gives 0.25, 150 of 100 gives 1, and a total of
// zero gives 0 instead of a division by zero.
double RecognitionModelInstaller::Snapshot::Fraction() const {
  if (Total <= 0) return 0;
  return std::clamp(static_cast<double>(Done) / static_cast<double>(Total), 0.0, 1.0);
}

// Every option left empty gets a working default, except the registry: without one, no registry
// route or update offer exists. The default registry installer holds its own share of the
// downloader, so the two use the same one and it outlives the callback.
RecognitionModelInstaller::RecognitionModelInstaller(Options options)
    : folder_(options.Folder.isEmpty() ? AppFolders::get_RecognitionModels() : options.Folder),
      baseSource_(options.BaseSource.value_or(ModelDownload::Parakeet())),
      downloader_(options.Downloader ? options.Downloader : std::make_shared<ModelDownload>()),
      extract_(options.Extract ? options.Extract : Extractor(&ModelArchive::ExtractAsync)),
      registry_(options.Registry),
      registryInstall_(options.RegistryInstall.value_or(RegistryModelInstall(
          [downloader = downloader_](ModelDownload::Source source, QString target, ModelDownload::Progress progress,
                                     CancellationToken cancel) {
            return downloader->DownloadAsync(std::move(source), std::move(target), std::move(progress), std::move(cancel));
          }))),
      updateStore_(options.UpdateStore.value_or(RecognitionModelUpdateStore(
          AppFolders::InRoot(QString::fromLatin1(RecognitionModelUpdateStore::kFileName))))),
      bundle_(BundledRecognitionModel::Load(options.ShippedModels.isEmpty() ? ShippedModels() : options.ShippedModels)) {
  // Done in the body because the snapshot is worked out from the folder, the registry and the
  // bundle, which must all be built first.
  current_ = RestingSnapshot();
}

QString RecognitionModelInstaller::ShippedModels() {
  const QString& named = NamedShippedModels();
  return named.isEmpty() ? ProgramFolder() + QStringLiteral("/models") : named;
}

// The constructor loads the bundle once, so this must be called before the first use of Shared; a
// later call does not change an installer that already exists.
void RecognitionModelInstaller::ShipModelsFrom(const QString& folder) { NamedShippedModels() = folder; }

RecognitionModelInstaller& RecognitionModelInstaller::Shared() {
  static RecognitionModelInstaller shared([] {
    Options options;
    options.Registry = std::make_shared<ParakeetRegistry>(AppFolders::get_RecognitionModels(), &RegistryFetch,
                                                          NetworkSettings::RecognitionRegistryUrl());
    return options;
  }());
  return shared;
}

// Gives the body of a 2xx answer as text. The failures caught below all become none, which
// ParakeetRegistry takes as a reason to keep its cached manifest.
QCoro::Task<std::optional<QString>> RecognitionModelInstaller::RegistryFetch(QString address,
                                                                            CancellationToken cancel) {
  PelkoHttp http;
  HttpRequest request;
  if (!address.isEmpty()) request.Address = QUrl(address);
  try {
    HttpResponse response = co_await http.SendAsync(QStringLiteral("registry"), request, cancel, nullptr, true);
    const int status = response.StatusCode();
    if (status < 200 || status > 299) co_return std::nullopt;
    QNetworkReply* reply = response.Reply();
    {
      // Cancellation may come from another thread, so the abort is passed to the reply's own
      // thread. The pointer is checked again there, because the reply may be deleted before the
      // queued call runs.
      const auto abort = cancel.Register([target = QPointer(reply)] {
        if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
      });
      // A reply that has already finished will not signal again, and waiting for it would never
      // end.
      if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
    }
    // Checked before the reply's error, so an aborted transfer leaves as a cancellation and its
    // partial body is never read.
    cancel.ThrowIfCancellationRequested();
    if (reply->error() != QNetworkReply::NoError) co_return std::nullopt;
    co_return QString::fromUtf8(reply->readAll());
  } catch (const HttpRequestFailure&) {
  } catch (const SystemFailureException&) {
  } catch (const OperationCanceledException&) {
  } catch (const std::logic_error&) {
    // Also the refusals of a malformed address.
  }
  co_return std::nullopt;
}

RecognitionModelInstaller::Snapshot RecognitionModelInstaller::Current() const {
  const std::lock_guard guard(state_);
  return current_;
}

void RecognitionModelInstaller::Publish(const Snapshot& snapshot) {
  {
    const std::lock_guard guard(state_);
    current_ = snapshot;
  }
  // Signalled after the lock is released, so a directly connected slot can call Current, which
  // takes the same lock.
  Q_EMIT Changed(snapshot);
}

QString RecognitionModelInstaller::SelectedOrRoot() { return SelectedModel().Folder.value_or(folder_); }

RecognitionModelInstaller::Snapshot RecognitionModelInstaller::RestingSnapshot() {
  if (SherpaModelFiles::IsInstalled(SelectedOrRoot())) return ReadySnapshot(std::nullopt);
  // Before any download the size shown is that of the base archive.
  return {QStringLiteral("notDownloaded"), 0, baseSource_.Bytes, false, QString()};
}

// The wanted tier comes first, then the installed one, then tuned. If that tier has no model on
// disk the other is tried: with tuned wanted and only the base present, the base folder is
// answered. An empty folder means neither is there.
RecognitionModelInstaller::Model RecognitionModelInstaller::SelectedModel() {
  const QString tier = WantedTier().value_or(InstalledTierName().value_or(kTuned));
  const Model model = ModelForTier(tier);
  if (model.Folder) return model;
  return ModelForTier(OtherTier(tier));
}

// For the tuned tier, the registry's manifest wins when its use is decided and its files are
// present, then the downloaded model, then the shipped one. UpdateDecision is called from here, so
// it must not call this method or SelectedModel, or the two would recurse without end.
RecognitionModelInstaller::Model RecognitionModelInstaller::ModelForTier(const QString& tier) {
  if (tier == kBase) return SherpaModelFiles::IsInstalled(folder_) ? Model{folder_, std::nullopt} : Model{};
  if (registry_) {
    if (const auto known = registry_->Known();
        known && UpdateDecision().UseOffered && RegistryModelInstall::IsInstalled(folder_, *known)) {
      return {RegistryModelInstall::FolderFor(folder_, *known), known};
    }
  }
  if (const auto downloaded = DownloadedManifest()) return {RegistryModelInstall::FolderFor(folder_, *downloaded), downloaded};
  if (const auto bundle = AvailableBundle()) return {bundle->Folder, bundle->Manifest};
  return {};
}

// Looks in memory, then in the receipt, then at the registry's cached manifest. Each candidate
// counts only if its files are still installed, so a model deleted by hand is not reported.
std::optional<PinnedModelManifest> RecognitionModelInstaller::DownloadedManifest() {
  try {
    std::optional<PinnedModelManifest> cached;
    {
      const std::lock_guard guard(state_);
      cached = cachedManifest_;
    }
    if (cached && RegistryModelInstall::IsInstalled(folder_, *cached)) return cached;
    const QString receipt = folder_ + QLatin1Char('/') + QString::fromLatin1(kTunedReceipt);
    if (StoreFile::Exists(receipt)) {
      const auto parsed = PinnedModelManifest::Parse(StoreFile::ReadText(receipt));
      if (parsed && RegistryModelInstall::IsInstalled(folder_, *parsed)) {
        const std::lock_guard guard(state_);
        cachedManifest_ = parsed;
        return parsed;
      }
    }
    if (registry_) {
      const auto known = registry_->Known();
      if (known && RegistryModelInstall::IsInstalled(folder_, *known)) {
        // The model is installed but has no usable receipt. One is written now, while the registry
        // still names this manifest. The state lock must be free here, since RememberInstalled
        // takes it.
        RememberInstalled(*known);
        return known;
      }
    }
  } catch (const StoreException&) {
  } catch (const nlohmann::json::exception&) {
  } catch (const std::invalid_argument&) {
  }
  return std::nullopt;
}

// The receipt's write time matters as much as its text: InstalledTierName compares it with the
// base receipt to find the newer tier.
void RecognitionModelInstaller::RememberInstalled(const PinnedModelManifest& manifest) {
  {
    const std::lock_guard guard(state_);
    cachedManifest_ = manifest;
  }
  const QString receipt = folder_ + QLatin1Char('/') + QString::fromLatin1(kTunedReceipt);
  StoreFile::WriteThrough(receipt, receipt + QStringLiteral(".new"), manifest.ToJsonText());
}

// Only the write time of this file is used, so its content is an empty object. If it cannot be
// written, InstalledTierName falls back to the time of a model file.
void RecognitionModelInstaller::RememberBaseInstalled() const {
  try {
    StoreFile::Write(folder_ + QLatin1Char('/') + QString::fromLatin1(kBaseReceipt), QStringLiteral("{}"));
  } catch (const StoreException&) {
  }
}

// The bundle is loaded once, but its files are checked on every call because they can vanish while
// the program runs.
std::optional<BundledRecognitionModel> RecognitionModelInstaller::AvailableBundle() const {
  if (bundle_ && bundle_->IsInstalled()) return bundle_;
  return std::nullopt;
}

// Also serves as the test of whether a folder is the shipped one: none means it is not.
std::optional<std::int64_t> RecognitionModelInstaller::BundledBytesFor(const QString& folder) const {
  if (!bundle_ || !SameFolder(folder, bundle_->Folder)) return std::nullopt;
  return bundle_->Manifest.TotalBytes();
}

bool RecognitionModelInstaller::UsesBundledModel() { return BundledBytesFor(SelectedOrRoot()).has_value(); }

std::optional<QString> RecognitionModelInstaller::InstalledTierName() {
  const auto manifest = DownloadedManifest();
  const bool base = SherpaModelFiles::IsInstalled(folder_);
  // With both tiers downloaded, the later installation wins: a tuned receipt from 10:00 and a base
  // receipt from 11:00 give base. Equal or unknown times give tuned.
  if (manifest && base) {
    const auto tunedAt = WrittenAt(folder_ + QLatin1Char('/') + QString::fromLatin1(kTunedReceipt));
    auto baseAt = WrittenAt(folder_ + QLatin1Char('/') + QString::fromLatin1(kBaseReceipt));
    if (!baseAt) baseAt = WrittenAt(folder_ + QLatin1Char('/') + SherpaModelFiles::FileNames.last());
    return tunedAt && baseAt && *tunedAt < *baseAt ? kBase : kTuned;
  }
  if (manifest) return kTuned;
  if (base) return kBase;
  // The shipped model counts only when nothing was downloaded, so a downloaded base model goes
  // before it.
  if (!AvailableBundle()) return std::nullopt;
  return kTuned;
}

bool RecognitionModelInstaller::IsTierInstalled(const QString& tier) {
  if (tier == kTuned) return DownloadedManifest() || AvailableBundle();
  return SherpaModelFiles::IsInstalled(folder_);
}

// A named tier must itself be present. Without a name, whatever model is selected will do, so an
// installed tuned model does not cause a base download.
bool RecognitionModelInstaller::TierSatisfied(const std::optional<QString>& tier) {
  if (tier == kTuned) return IsTierInstalled(kTuned);
  if (tier != kBase) {
    if (const auto selected = SelectedModel().Folder) return SherpaModelFiles::IsInstalled(*selected);
  }
  return SherpaModelFiles::IsInstalled(folder_);
}

RecognitionModelInstaller::Snapshot RecognitionModelInstaller::ReadySnapshot(const std::optional<QString>& tier) {
  const QString folder = tier ? ModelForTier(*tier).Folder.value_or(folder_) : SelectedOrRoot();
  const std::int64_t total = BundledBytesFor(folder).value_or(baseSource_.Bytes);
  return {QStringLiteral("ready"), total, total, false, QString()};
}

// Joins the run in progress, reports a model already present, or starts a run. A caller who joins
// gets that run's answer, even if it installs another tier.
QCoro::Task<bool> RecognitionModelInstaller::EnsureTierAsync(std::optional<QString> tier, CancellationToken cancel) {
  QFuture<bool> task;
  {
    // The check and the start share one lock, so two callers cannot both start a run. The block
    // ends before the co_await, because a lock held across a suspension would block everyone else
    // who needs it.
    const std::lock_guard guard(run_.Lock());
    if (run_.IsRunningLocked()) {
      task = run_.TaskLocked();
    } else if (TierSatisfied(tier)) {
      Publish(ReadySnapshot(tier));
      co_return true;
    } else {
      // The run uses this object through a plain pointer, so the installer must outlive it.
      task = run_.StartLocked([this, tier](CancellationToken token) { return InstallAsync(tier, token); });
    }
  }
  // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
  const std::function<void()> cancelRun = [this] { Cancel(); };
  co_return co_await InstallationRun::Await(task, cancel, cancelRun);
}

QCoro::Task<bool> RecognitionModelInstaller::InstallAsync(std::optional<QString> tier, CancellationToken token) {
  const bool registryRoute = registry_ && (tier == kTuned || (!tier && MayUseRegistry()));
  if (registryRoute) {
    if (auto manifest = co_await registry_->CurrentAsync(token)) {
      co_return co_await InstallFromRegistryAsync(std::move(*manifest), token);
    }
    // When the registry gives no manifest, an explicit request for tuned fails instead of quietly
    // bringing the base model. A request without a tier goes on to the base archive.
    if (tier == kTuned) {
      Publish({QStringLiteral("failed"), 0, 1, false, QStringLiteral("downloads.failure.unknown")});
      co_return false;
    }
  }
  co_return co_await InstallBaseAsync(token);
}

QCoro::Task<bool> RecognitionModelInstaller::InstallBaseAsync(CancellationToken token) {
  // Only the last part of the name is kept: "a/b.tar.bz2" is stored as "b.tar.bz2" directly in the
  // model folder.
  const QString archive = folder_ + QLatin1Char('/') + baseSource_.FileName.section(QLatin1Char('/'), -1);
  // At least 1, so a source of unknown size still gives a usable total for the progress.
  const std::int64_t total = std::max<std::int64_t>(1, baseSource_.Bytes);
  std::exception_ptr failure;
  try {
    ModelArchive::SweepStaging(folder_);
    Publish({QStringLiteral("downloading"), ModelDownload::AlreadyHave(archive), total, false, QString()});
    // An archive kept from an earlier attempt is unpacked only when it is still the pinned one.
    if (QFileInfo::exists(archive) &&
        !ModelDownload::MatchesChecksum(baseSource_, co_await ModelDownload::Sha256OfAsync(archive, token))) {
      QFile::remove(archive);
    }
    // True also when the check above has just removed a stale archive. An archive that matched
    // skips the download and goes straight to unpacking.
    if (!QFileInfo::exists(archive)) {
      // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
      const ModelDownload::Progress progress = [this, total](std::int64_t n) {
        Publish({QStringLiteral("downloading"), n, total, false, QString()});
      };
      co_await downloader_->DownloadAsync(baseSource_, archive, progress, token);
    }
    // The true marks the unpacking stage: all bytes are here, but the model is not ready yet.
    Publish({QStringLiteral("downloading"), total, total, true, QString()});
    co_await extract_(archive, folder_, token);
    // Unpacking without an error does not prove a usable model, so the files are checked before
    // the receipt is written.
    if (!SherpaModelFiles::IsInstalled(folder_)) {
      throw SystemFailureException::Refused(QStringLiteral("после распаковки файлы модели не сложились в модель"));
    }
    RememberBaseInstalled();
    // Removed only after the model has been checked. If unpacking fails, the archive stays and the
    // next attempt need not download it again.
    QFile::remove(archive);
    Publish({QStringLiteral("ready"), total, total, false, QString()});
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return Settle(failure, ModelDownload::AlreadyHave(archive), total);
}

// The manifest is taken by value: the coroutine keeps its own copy across suspensions, where a
// reference could outlive its owner.
QCoro::Task<bool> RecognitionModelInstaller::InstallFromRegistryAsync(PinnedModelManifest manifest,
                                                                      CancellationToken token) {
  const std::int64_t total = std::max<std::int64_t>(1, manifest.TotalBytes());
  std::exception_ptr failure;
  try {
    Publish({QStringLiteral("downloading"), 0, total, false, QString()});
    // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
    const ModelDownload::Progress progress = [this, total](std::int64_t n) {
      Publish({QStringLiteral("downloading"), n, total, false, QString()});
    };
    co_await registryInstall_.InstallAsync(folder_, manifest, progress, token);
    if (!SherpaModelFiles::IsInstalled(RegistryModelInstall::FolderFor(folder_, manifest))) {
      throw SystemFailureException::Refused(QStringLiteral("файлы из реестра сложились не в модель: движку их не открыть"));
    }
    // Written before "ready" is published, so a slot that asks for the selected model at that
    // moment already finds the receipt.
    RememberInstalled(manifest);
    Publish({QStringLiteral("ready"), total, total, false, QString()});
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return Settle(failure, 0, total);
}

// The common end of both installations: turns the exception into a final state with a message key.
// Always false, so the caller can return it directly.
bool RecognitionModelInstaller::Settle(std::exception_ptr failure, std::int64_t done, std::int64_t total) {
  const auto ending = InstallationRun::EndingFor(failure);
  Publish({ending.State, done, total, false, ending.FailureKey});
  return false;
}

// Compares the installed tuned revision, downloaded or shipped, with the one the registry knows.
// Without a registry or a known manifest it gives the default decision. It reads only cached data
// and does no network work.
CoreBridge::ModelUpdateDecisionRecord RecognitionModelInstaller::UpdateDecision() {
  if (!registry_) return {};
  const auto known = registry_->Known();
  if (!known) return {};
  std::optional<PinnedModelManifest> installed = DownloadedManifest();
  if (!installed) {
    if (const auto bundle = AvailableBundle()) installed = bundle->Manifest;
  }
  QString revision;  // null: nothing installed
  if (installed) {
    revision = installed->Revision;
  } else if (SherpaModelFiles::IsInstalled(folder_)) {
    revision = QStringLiteral("bundled-onnx");
  }
  auto decision = CoreBridge::ModelUpdateDecision(revision, known->Revision, updateStore_.Load(), NowSeconds());
  // The question is put only to someone who wants the tuned tier and has a tuned model. With just
  // the base model both flags are cleared, while UseOffered stays as decided.
  if (WantedTier() != kTuned || !installed) decision.Ask = decision.UpdateAvailable = false;
  return decision;
}

QCoro::Task<> RecognitionModelInstaller::RefreshOfferAsync(CancellationToken cancel) {
  if (!registry_ || !MayUseRegistry()) co_return;
  // Called for its side effect: an installed model that only the registry's cached manifest
  // describes gets its receipt now. After the refresh that manifest may be replaced, and the model
  // could no longer be recognised.
  DownloadedManifest();
  co_await registry_->CurrentAsync(cancel);
}

void RecognitionModelInstaller::AnswerUpdate(const QString& revision, bool update) {
  updateStore_.Record(revision, update, NowSeconds());
}

QCoro::Task<bool> RecognitionModelInstaller::UpdateAsync(QString revision) {
  QFuture<bool> task;
  {
    const std::lock_guard guard(run_.Lock());
    if (run_.IsRunningLocked()) {
      task = run_.TaskLocked();
    } else {
      const auto known = registry_ ? registry_->Known() : std::nullopt;
      // The offer may have changed since it was shown. A revision that is no longer the registry's
      // current one is refused, and no answer is recorded.
      if (!known || known->Revision != revision) co_return false;
      AnswerUpdate(revision, true);
      task = run_.StartLocked(
          [this, manifest = *known](CancellationToken token) { return InstallFromRegistryAsync(manifest, token); });
    }
  }
  co_return co_await task;
}

void RecognitionModelInstaller::ForgetTuned() {
  {
    const std::lock_guard guard(state_);
    cachedManifest_.reset();
  }
  QFile::remove(folder_ + QLatin1Char('/') + QString::fromLatin1(kTunedReceipt));
}

// The lock is held throughout, so no run can start while files are being deleted. An empty answer
// means that a run was active or that nothing was removed. The base tier reports file names, the
// tuned tier folder names.
QStringList RecognitionModelInstaller::RemoveTier(const QString& tier) {
  const std::lock_guard guard(run_.Lock());
  QStringList removed;
  if (run_.IsRunningLocked()) return removed;
  if (tier != kTuned) {
    for (const QString& name : SherpaModelFiles::FileNames) {
      const QString path = folder_ + QLatin1Char('/') + name;
      // A file that is missing or cannot be deleted is left out of the answer.
      if (QFileInfo::exists(path) && QFile::remove(path)) removed.append(name);
    }
    QFile::remove(folder_ + QLatin1Char('/') + QString::fromLatin1(kBaseReceipt));
    ModelArchive::SweepStaging(folder_);
    return removed;
  }
  const QDir registry(folder_ + QLatin1Char('/') + QString::fromLatin1(BundledRecognitionModel::kRegistryFolder));
  for (const auto& sub : registry.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    // Links are passed over, so a folder elsewhere is not emptied through one.
    if (sub.isSymLink() || !HasParakeetReceipt(sub.absoluteFilePath())) continue;
    if (RemoveTree(sub.absoluteFilePath())) removed.append(sub.fileName());
  }
  // An interrupted installation's staging holds no receipt yet; it belongs to the tier all the same.
  const QStringList staging{QLatin1Char('*') + QString::fromLatin1(RegistryModelInstall::kStagingInfix) + QLatin1Char('*')};
  for (const auto& partial : registry.entryInfoList(staging, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    RemoveTree(partial.absoluteFilePath());
  }
  // If no folder could be removed, the receipt stays, since the model it describes may still be
  // there.
  if (!removed.isEmpty()) ForgetTuned();
  return removed;
}

void RecognitionModelInstaller::RemoveInstalled() {
  const std::lock_guard guard(run_.Lock());
  if (run_.IsRunningLocked()) return;
  const QString selected = SelectedOrRoot();
  // When the selected model is the shipped one, nothing is deleted at all.
  if (BundledBytesFor(selected)) return;
  QStringList folders{selected};
  // The root is cleared along with a selected tuned folder; otherwise a base model left there
  // would be selected next.
  if (selected != folder_) folders.append(folder_);
  for (const QString& folder : folders) {
    QStringList names = SherpaModelFiles::FileNames;
    names.append(QString::fromLatin1(RegistryModelInstall::kSnapshotReceipt));
    for (const QString& name : names) QFile::remove(folder + QLatin1Char('/') + name);
  }
  ForgetTuned();
  // Worked out afresh from the disk, so the state can be "ready" again if a shipped model remains.
  Publish(RestingSnapshot());
}

std::optional<QString> RecognitionModelInstaller::UsageModelSlug(const QString& folder) {
  if (!SherpaModelFiles::IsInstalled(folder)) return std::nullopt;
  if (SameFolder(folder, folder_)) {
    const QString name = baseSource_.FileName.section(QLatin1Char('/'), -1);
    // The suffix has eight characters: "demo-int8.tar.bz2" gives "demo-int8". A base source packed
    // otherwise has no slug.
    if (name.size() > 7 && name.endsWith(QStringLiteral(".tar.bz2"))) return name.chopped(8);
    return std::nullopt;
  }
  if (bundle_ && SameFolder(folder, bundle_->Folder)) return bundle_->Manifest.Id;
  // The registry's manifest may already be newer than the installed one, so the downloaded
  // manifest is tried as well. A folder that matches neither gets no slug.
  for (const auto& manifest : {registry_ ? registry_->Known() : std::nullopt, DownloadedManifest()}) {
    if (manifest && SameFolder(RegistryModelInstall::FolderFor(folder_, *manifest), folder)) return manifest->Id;
  }
  return std::nullopt;
}
