#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

// One downloadable model described exactly: its files, where they come from and the folder it is
// installed into.
struct PinnedModelManifest {
  struct File {
    QString Path;  // relative, "/" separated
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
};
