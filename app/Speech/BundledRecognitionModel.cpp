/*
 * Looks for a usable recognition model by walking the subfolders of the registry folder under a
 * given root. Load chooses the candidates and hands them one at a time to Read, which parses the
 * manifest, compares it with the names this program expects and then asks IsInstalled about the
 * files on disk. A rejected folder gives an empty optional, so a caller learns that nothing was
 * usable but not why.
 */
#include "Speech/BundledRecognitionModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <nlohmann/json.hpp>

#include "Speech/RegistryModelInstall.h"
#include "Speech/SherpaModelFiles.h"

namespace {

std::optional<QString> ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return QString::fromUtf8(file.readAll());
}

}  // namespace

std::optional<BundledRecognitionModel> BundledRecognitionModel::Load(const QString& root) {
  const QString registry = root + QLatin1Char('/') + QString::fromLatin1(kRegistryFolder);
  if (!QFileInfo(registry).isDir()) return std::nullopt;
  // The name is taken as written: a trailing line break names no folder.
  const auto wanted = ReadText(registry + QStringLiteral("/active"));
  for (const auto& folder : QDir(registry).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    // Without an "active" file each folder is a candidate in turn. With one, a name that matches
    // no folder ends in no model at all; there is no fallback to the others.
    if (wanted && *wanted != folder.fileName()) continue;
    if (auto model = Read(root, folder.absoluteFilePath())) return model;
  }
  return std::nullopt;
}

std::optional<BundledRecognitionModel> BundledRecognitionModel::Read(const QString& root, const QString& folder) {
  const auto text = ReadText(folder + QStringLiteral("/manifest.json"));
  if (!text) return std::nullopt;
  try {
    const auto manifest = PinnedModelManifest::Parse(*text);
    // The manifest must name the folder it lies in, so a renamed model directory is refused.
    if (!manifest || manifest->Id != QStringLiteral("parakeet") ||
        manifest->CacheFolder != QString::fromLatin1(kRegistryFolder) ||
        manifest->ModelDirectory != QFileInfo(folder).fileName()) {
      return std::nullopt;
    }
    QSet<QString> paths;
    for (const auto& file : manifest->Files) paths.insert(file.Path);
    const QStringList& names = SherpaModelFiles::FileNames;
    // Comparing sets ignores order and repeats in the manifest, but one missing or extra path
    // refuses the model.
    if (paths != QSet<QString>(names.begin(), names.end())) return std::nullopt;
    BundledRecognitionModel model{root, folder, *manifest};
    if (!model.IsInstalled()) return std::nullopt;
    return model;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

bool BundledRecognitionModel::IsInstalled() const {
  return QFileInfo::exists(Folder + QStringLiteral("/manifest.json")) && RegistryModelInstall::IsInstalled(Root, Manifest) &&
         SherpaModelFiles::IsInstalled(Folder);
}
