/*
 * Keeps models on disk, one folder for each below root_ with its manifest.json, and the chosen id
 * in chosen.json beside them. Nothing is held in memory: queries read the disk again, so their
 * answers follow changes made elsewhere. Paths into a model's folder start from Folder, which
 * turns away an id that is not a plain segment. Queries answer such an id with an empty result,
 * while Remove and KeepManifest throw.
 */
#include "Translation/IntelligenceModelStore.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "Foundation/ContainedPath.h"
#include "Foundation/IoFailure.h"
#include "Foundation/RemoveTree.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"

IntelligenceModelStore::IntelligenceModelStore(QString root) : root_(std::move(root)) {}

// Because the id is a single segment, the path lies directly below root_. The folder itself need
// not exist.
std::optional<QString> IntelligenceModelStore::Folder(const QString& id) const {
  if (!IsContainedSegment(id)) return std::nullopt;
  return root_ + QLatin1Char('/') + id;
}

std::optional<nlohmann::json> IntelligenceModelStore::RawManifest(const QString& id) const {
  const auto folder = Folder(id);
  if (!folder) return std::nullopt;
  try {
    nlohmann::json manifest = StoreFile::ReadObject(*folder + QStringLiteral("/manifest.json"));
    // The folder's name stands in for a missing or null id, in the returned object only; the file
    // stays as it is.
    if (!manifest.contains("id") || manifest["id"].is_null()) manifest["id"] = id.toStdString();
    return manifest;
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

std::optional<QString> IntelligenceModelStore::ManifestFile(const QString& id) const {
  const auto folder = Folder(id);
  if (!folder) return std::nullopt;
  return *folder + QStringLiteral("/manifest.json");
}

// Puts the stored text through the same checks as a fresh manifest. A missing file and a refused
// one look alike to callers: no manifest, hence not installed.
std::optional<IntelligenceCatalog::Manifest> IntelligenceModelStore::CachedManifest(const QString& id) const {
  const auto path = ManifestFile(id);
  if (!path) return std::nullopt;
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  try {
    return IntelligenceCatalog::ParseManifest(QString::fromUtf8(file.readAll()));
  } catch (const SystemFailureException&) {
    return std::nullopt;
  }
}

bool IntelligenceModelStore::IsInstalled(const QString& id) const {
  const auto manifest = CachedManifest(id);
  if (!manifest) return false;
  return std::all_of(manifest->Files.begin(), manifest->Files.end(), [&](const IntelligenceCatalog::File& file) {
    // Folder has a value here, since a manifest was found through it. A size is compared only when
    // the manifest gives a positive one: 100 needs exactly 100 bytes, 0 accepts any length.
    const QFileInfo info(*Folder(id) + QLatin1Char('/') + file.Name);
    return info.isFile() && (file.Bytes <= 0 || info.size() == file.Bytes);
  });
}

QStringList IntelligenceModelStore::Installed() const {
  QStringList ids;
  for (const QString& name : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (IsInstalled(name)) ids.append(name);
  }
  // Orders by character code, so "B" comes before "a", whatever order the directory listing had.
  std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseSensitive) < 0; });
  return ids;
}

std::optional<QString> IntelligenceModelStore::WeightsPath(const QString& id) const {
  if (!IsInstalled(id)) return std::nullopt;
  const auto manifest = CachedManifest(id);
  // The manifest is read from disk a second time and may have changed since the installed check,
  // so it is tested again.
  if (!manifest) return std::nullopt;
  for (const auto& file : manifest->Files) {
    // With several such files, the first in the manifest's order is taken.
    if (file.Name.endsWith(QStringLiteral(".gguf"), Qt::CaseInsensitive)) return *Folder(id) + QLatin1Char('/') + file.Name;
  }
  return std::nullopt;
}

std::int64_t IntelligenceModelStore::Bytes(const QString& id) const {
  const auto folder = Folder(id);
  if (!folder) return 0;
  std::int64_t total = 0;
  // Counts what lies directly in the folder, the manifest and hidden files included, but no
  // subfolders or symbolic links.
  for (const QFileInfo& file : QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) total += file.size();
  return total;
}

std::optional<QString> IntelligenceModelStore::Chosen() const {
  try {
    return StoreFile::ReadTolerantly<QString>(StoreFile::ReadObject(root_ + QStringLiteral("/chosen.json")), "chosen");
  } catch (const StoreException&) {
    return std::nullopt;
  }
}

void IntelligenceModelStore::Choose(const std::optional<QString>& id) const {
  const QString file = root_ + QStringLiteral("/chosen.json");
  // No choice is expressed by the absence of the file.
  if (!id) {
    StoreFile::DeleteQuietly(file);
    return;
  }
  const nlohmann::json choice = {{"chosen", id->toStdString()}};
  StoreFile::WriteThrough(file, file + QStringLiteral(".new"), QString::fromStdString(choice.dump()));
}

void IntelligenceModelStore::Remove(const QString& id) const {
  const auto folder = Folder(id);
  if (!folder) throw std::invalid_argument("id");
  // The choice goes first, so that a removal failing halfway does not leave a damaged model
  // chosen.
  if (Chosen() == id) Choose(std::nullopt);
  if (!RemoveTree(*folder)) throw IoFailure(QStringLiteral("не удаляется ") + *folder, EACCES);
}

// Lists paths whether or not they exist yet, so files a manifest names but the folder still lacks
// are included. A folder without a usable manifest gives just itself and its manifest path.
QStringList IntelligenceModelStore::WatchedPaths() const {
  QStringList paths{root_, root_ + QStringLiteral("/chosen.json")};
  for (const QString& name : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const auto folder = Folder(name);
    if (!folder) continue;
    paths << *folder << *ManifestFile(name);
    if (const auto manifest = CachedManifest(name)) {
      for (const auto& file : manifest->Files) paths << *folder + QLatin1Char('/') + file.Name;
    }
  }
  return paths;
}

// Writes the text as given, without parsing it, over any earlier manifest.
void IntelligenceModelStore::KeepManifest(const QString& id, const QString& text) const {
  const auto folder = Folder(id);
  if (!folder) throw std::invalid_argument("id");
  // Succeeds as well when the folder is already there; if it cannot be made, opening the file
  // below fails and throws.
  QDir().mkpath(*folder);
  QFile file(*folder + QStringLiteral("/manifest.json"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
    throw StoreException(StoreFailure::Io, file.errorString().toStdString());
  }
}
