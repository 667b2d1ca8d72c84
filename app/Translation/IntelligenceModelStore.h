#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

#include "Translation/IntelligenceCatalog.h"

// The local language models on disk: one folder per model id under the root, each with its
// "manifest.json" and files, and "chosen.json" naming the user's choice. Reads the disk on every
// call and caches nothing; unreadable files count as no model or no choice. `WatchedPaths` lets a
// user keep what it worked out from the store until one of them changes.
class IntelligenceModelStore {
 public:
  explicit IntelligenceModelStore(QString root);

  // Where the model's manifest is kept; none for an id that is not one plain path segment.
  std::optional<QString> ManifestFile(const QString& id) const;
  // The stored manifest read afresh; none when it is missing or does not read (a file without its
  // digest or with a name that is not plain included).
  std::optional<IntelligenceCatalog::Manifest> CachedManifest(const QString& id) const;
  // A manifest whose every file is present (with its stated size when it states one).
  bool IsInstalled(const QString& id) const;
  // The installed ids, ordinally sorted.
  QStringList Installed() const;
  // The first ".gguf" file of an installed model's manifest, or none.
  std::optional<QString> WeightsPath(const QString& id) const;
  // The bytes of the files directly in the model's folder; 0 when there is none.
  std::int64_t Bytes(const QString& id) const;
  std::optional<QString> Chosen() const;
  // Records the choice (replacing "chosen.json" whole) or, with none, clears it.
  void Choose(const std::optional<QString>& id) const;
  // Deletes the model's folder, clearing the choice when it names the model. An id that is not one
  // plain path segment deletes nothing and is an argument failure ("id").
  void Remove(const QString& id) const;
  void KeepManifest(const QString& id, const QString& text) const;
  // The stored manifest, its "id" filled in from the folder when it has none.
  std::optional<nlohmann::json> RawManifest(const QString& id) const;
  // What the answers above are read from: the root, "chosen.json", each model folder (whose
  // entries come and go), its manifest and the files the manifest names.
  QStringList WatchedPaths() const;

 private:
  // A model id used as one path segment; none for an id that could lead elsewhere.
  std::optional<QString> Folder(const QString& id) const;

  QString root_;
};
