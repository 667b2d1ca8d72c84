#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <cstdint>
#include <functional>

#include "Foundation/Cancellation.h"
#include "Foundation/PinnedModelManifest.h"
#include "Speech/ModelDownload.h"

// Installs models described by pinned manifests, each into a folder of its own, through a
// staging folder that replaces the old folder in one swap.
class RegistryModelInstall {
 public:
  using Download = std::function<QCoro::Task<>(ModelDownload::Source, QString, ModelDownload::Progress,
                                               CancellationToken)>;

  // The receipt that names the installed model and revision inside its folder.
  static constexpr auto kSnapshotReceipt = ".pelkovox-snapshot.json";
  // Joins a model folder's name and a digest of the manifest into its staging folder's name.
  static constexpr auto kStagingInfix = ".staging-";

  explicit RegistryModelInstall(Download download);

  // The model's folder: the models folder, then the manifest's cache folder, then its model
  // directory. A cache folder or model directory that could lead outside the models folder is
  // refused with an argument failure naming "manifest".
  static QString FolderFor(const QString& modelsFolder, const PinnedModelManifest& manifest);
  // The receipt names this manifest and every file has its pinned length (digests were checked
  // when the files arrived).
  static bool IsInstalled(const QString& modelsFolder, const PinnedModelManifest& manifest);
  // The staging folder of one manifest. Its name depends only on the manifest, so a failed or
  // cancelled installation leaves its partial files where the next attempt resumes them.
  static QString StagingFor(const QString& modelsFolder, const PinnedModelManifest& manifest);
  // Puts `staging` in place of `folder`, keeping the old folder until the new one is there.
  static void Swap(const QString& staging, const QString& folder);

  // Reports the bytes of all files so far.
  QCoro::Task<> InstallAsync(QString modelsFolder, PinnedModelManifest manifest, ModelDownload::Progress progress = {},
                             CancellationToken cancel = {}) const;

 private:
  Download download_;
};
