#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>

// One downloadable model described exactly: its files, where they come from and the folder it is
// installed into.
struct PinnedModelManifest {
  struct File {
    QString Path;  // relative, "/" or "\" separated
    std::int64_t Bytes = 0;
    QString Sha256;
    bool operator==(const File&) const = default;
  };

  QString Id;
  QString Repository;
  QString Revision;
  QString CacheFolder;
  QString ModelDirectory;
  QString License;
  QString OriginalUrl;
  QString ConvertedUrl;
  QList<File> Files;
  std::optional<QString> DownloadBase;
  std::optional<QString> Modification;
  QMap<QString, QString> Modifications;

  bool operator==(const PinnedModelManifest&) const = default;

  // A valid manifest, or none for text that is not a JSON object, a broken file list or invalid
  // fields. A key holding a value of the wrong kind throws the JSON library's type failure, which
  // every reader treats as no manifest.
  static std::optional<PinnedModelManifest> Parse(const QString& json);
  // The manifest's JSON object, every key present, in the manifest's own order.
  nlohmann::ordered_json ToJson() const;
  QString ToJsonText() const;
  bool IsValid() const;
  // The download base followed by the file's path; none without a base or for a path that is
  // not normalised.
  std::optional<QString> UrlFor(const File& file) const;
  std::optional<QString> ModificationFor(const QString& language) const;
  std::int64_t TotalBytes() const;
  // The model's folder: the models folder, then the cache folder, then the model directory. A
  // cache folder or model directory that could lead outside the models folder is refused with an
  // argument failure naming "manifest" (a manifest may be downloaded).
  QString FolderIn(const QString& modelsFolder) const;
  // One of the files inside its model's folder, its "\" separators turned into "/".
  static QString FileIn(const QString& folder, const File& file);

  static bool IsIdentifier(const QString& text);
  static bool IsRepository(const QString& text);
  static bool IsLowercaseHex(const QString& text, int length);
  static bool IsNormalizedPath(const QString& text);
  static bool IsDownloadBase(const QString& text);
};
