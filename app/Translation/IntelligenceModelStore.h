#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>

// The local language models on disk: one folder per model id under the root, each with its
// "manifest.json" and files, and "chosen.json" naming the user's choice. Reads the disk on every
// call and caches nothing; unreadable files count as no model or no choice.
class IntelligenceModelStore {
 public:
  explicit IntelligenceModelStore(QString root);

  // A manifest whose every file is present (with its stated size when it states one).
  bool IsInstalled(const QString& id) const;
  // The installed ids, ordinally sorted.
  QStringList Installed() const;
  // The first ".gguf" file of an installed model's manifest, or none.
  std::optional<QString> WeightsPath(const QString& id) const;
  std::optional<QString> Chosen() const;
  // Records the choice (replacing "chosen.json" whole) or, with none, clears it.
  void Choose(const std::optional<QString>& id) const;
  void KeepManifest(const QString& id, const QString& text) const;
  // The stored manifest, its "id" filled in from the folder when it has none.
  std::optional<nlohmann::json> RawManifest(const QString& id) const;

 private:
  // A model id used as one path segment; none for an id that could lead elsewhere.
  std::optional<QString> Folder(const QString& id) const;
  // The manifest's files as (name, bytes), or none when the manifest is unreadable.
  std::optional<QList<std::pair<QString, std::int64_t>>> Files(const QString& id) const;

  QString root_;
};
