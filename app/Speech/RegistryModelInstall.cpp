/*
 * Installs a pinned model by filling a staging folder beside its final place, adding a receipt
 * there and then renaming the folder into position. Both the staging name and the installed check
 * are derived from the manifest, so a repeated attempt finds the files an earlier one left. The
 * receipt goes in after the files and before the swap, which is why a folder holding one can be
 * judged by receipt and file sizes alone. Failures travel as exceptions, and cancellation is
 * honoured up to the swap.
 */
#include "Speech/RegistryModelInstall.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <stdexcept>

#include "Foundation/IoFailure.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Sha256.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"

namespace {

// QSaveFile writes to a temporary file and puts it under the real name at commit, so a failed
// write leaves no half-written receipt.
void WriteReceipt(const QString& folder, const PinnedModelManifest& manifest) {
  const nlohmann::ordered_json receipt{{"id", manifest.Id.toStdString()}, {"revision", manifest.Revision.toStdString()}};
  const QByteArray text = QByteArray::fromStdString(receipt.dump());
  QSaveFile file(folder + QLatin1Char('/') + QString::fromLatin1(RegistryModelInstall::kSnapshotReceipt));
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    throw IoFailure(QStringLiteral("не записывается квитанция модели: ") + file.errorString(), EIO);
  }
}

void Move(const QString& from, const QString& to) {
  if (!QDir().rename(from, to)) throw IoFailure(QStringLiteral("не переносится %1 в %2").arg(from, to), EACCES);
}

// Used where a leftover folder would block the next rename; where a leftover is harmless,
// RemoveTree is called directly and its result ignored.
void RemoveFolder(const QString& folder) {
  if (!RemoveTree(folder)) throw IoFailure(QStringLiteral("не удаляется ") + folder, EACCES);
}

// Staging folders of other manifests of the same model are of no further use.
void RemoveOtherStaging(const QString& folder, const QString& keep) {
  const QFileInfo model(folder);
  const QStringList pattern{model.fileName() + QString::fromLatin1(RegistryModelInstall::kStagingInfix) + QLatin1Char('*')};
  for (const auto& staging : QDir(model.path()).entryInfoList(pattern, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    // Both sides are made absolute, since `keep` may be relative while the compared path is not.
    if (staging.absoluteFilePath() != QFileInfo(keep).absoluteFilePath()) RemoveTree(staging.absoluteFilePath());
  }
}

}  // namespace

RegistryModelInstall::RegistryModelInstall(Download download) : download_(std::move(download)) {}

QString RegistryModelInstall::FolderFor(const QString& modelsFolder, const PinnedModelManifest& manifest) {
  return manifest.FolderIn(modelsFolder);
}

// The digest covers the manifest's whole JSON text, so a changed revision or file list gets a
// fresh folder instead of mixing with old partial files. The 32 hex digits kept are 128 bits of
// the SHA-256.
QString RegistryModelInstall::StagingFor(const QString& modelsFolder, const PinnedModelManifest& manifest) {
  const QByteArray identity = manifest.ToJsonText().toUtf8();
  Sha256 digest;
  digest.Add(identity.constData(), static_cast<std::size_t>(identity.size()));
  return FolderFor(modelsFolder, manifest) + QString::fromLatin1(RegistryModelInstall::kStagingInfix) + digest.Hex().left(32);
}

bool RegistryModelInstall::IsInstalled(const QString& modelsFolder, const PinnedModelManifest& manifest) {
  try {
    const QString folder = FolderFor(modelsFolder, manifest);
    const QString receipt = folder + QLatin1Char('/') + QString::fromLatin1(kSnapshotReceipt);
    if (!StoreFile::Exists(receipt)) return false;
    const nlohmann::json json = StoreFile::ReadObject(receipt);
    // A missing or non-string member gives nullopt, which equals no string, so a malformed receipt
    // counts as not installed.
    const auto member = [&json](const char* key) {
      const auto found = json.find(key);
      return found != json.end() && found->is_string() ? std::optional(QString::fromStdString(found->get<std::string>()))
                                                       : std::nullopt;
    };
    if (member("id") != manifest.Id || member("revision") != manifest.Revision) return false;
    for (const auto& file : manifest.Files) {
      const QFileInfo info(PinnedModelManifest::FileIn(folder, file));
      if (!info.isFile() || info.size() != file.Bytes) return false;
    }
    return true;
  } catch (const StoreException&) {
    return false;  // a receipt that cannot be read (set aside when damaged) installs nothing
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// The old folder steps aside under `.old`, the staging folder takes its name, and `.old` is then
// deleted. Between the two renames no folder has the final name, so readers must not be using the
// model meanwhile.
void RegistryModelInstall::Swap(const QString& staging, const QString& folder) {
  const QString old = folder + QStringLiteral(".old");
  RemoveFolder(old);
  if (QFileInfo::exists(folder)) Move(folder, old);
  try {
    const QString parent = QFileInfo(folder).path();
    if (!QDir().mkpath(parent)) throw IoFailure(QStringLiteral("не создаётся папка ") + parent, EACCES);
    Move(staging, folder);
  } catch (...) {
    // Restores the old model if the new one did not arrive. The result is ignored so that the
    // caller gets the original failure.
    if (QFileInfo::exists(old) && !QFileInfo::exists(folder)) QDir().rename(old, folder);
    throw;
  }
  // The new model is in place: an old folder that will not go is only clutter, and the next swap
  // tries again before it starts.
  RemoveTree(old);
}

// Arguments are taken by value because the coroutine still needs them after a suspension, when the
// caller's own may be gone. The installer itself is used through `download_` and must outlive the
// task.
QCoro::Task<> RegistryModelInstall::InstallAsync(QString modelsFolder, PinnedModelManifest manifest,
                                                 ModelDownload::Progress progress, CancellationToken cancel) const {
  if (IsInstalled(modelsFolder, manifest)) co_return;
  const QString folder = FolderFor(modelsFolder, manifest);
  const QString staging = StagingFor(modelsFolder, manifest);
  RemoveOtherStaging(folder, staging);
  if (!QDir().mkpath(staging)) throw IoFailure(QStringLiteral("не создаётся папка ") + staging, EACCES);
  std::int64_t done = 0;
  for (const auto& file : manifest.Files) {
    cancel.ThrowIfCancellationRequested();
    const auto url = manifest.UrlFor(file);
    if (!url) throw SystemFailureException::Refused(QStringLiteral("в манифесте нет адреса для ") + file.Path);
    const QString target = PinnedModelManifest::FileIn(staging, file);
    // A file in the staging folder was moved there only after its digest matched.
    if (QFileInfo(target).size() != file.Bytes) {
      // The second field is the last path component, split at either slash: `a/b.onnx` gives
      // `b.onnx`.
      const ModelDownload::Source source{*url, file.Path.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1),
                                         file.Bytes, file.Sha256};
      ModelDownload::Progress each;
      // `done` is copied as it stands before this file. With a first file of 100 bytes, 20 bytes
      // of the second are reported as 120.
      if (progress) each = [progress, done](std::int64_t n) { progress(done + n); };
      co_await download_(source, target, each, cancel);
    }
    cancel.ThrowIfCancellationRequested();
    done += file.Bytes;
    if (progress) progress(done);
  }
  cancel.ThrowIfCancellationRequested();
  WriteReceipt(staging, manifest);
  // Last point at which cancelling leaves the installed model untouched; the swap takes no token.
  cancel.ThrowIfCancellationRequested();
  Swap(staging, folder);
}
