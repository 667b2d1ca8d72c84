#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <optional>

#include "Foundation/Cancellation.h"

class PelkoHttp;

// The content server's catalogue of local language models and each model's manifest: the files
// to download with their addresses, sizes and SHA-256 digests, and the model's licence and source.
class IntelligenceCatalog {
 public:
  struct Model {
    QString Id;
    QString DisplayName;
    std::int64_t Bytes = 0;
    std::int32_t SpeedStars = 0;
    std::int32_t IntelligenceStars = 0;
    bool operator==(const Model&) const = default;
  };
  struct File {
    QString Name;
    QString Url;
    QString Sha256;
    std::int64_t Bytes = 0;
    bool operator==(const File&) const = default;
  };
  struct Manifest {
    QString Id;
    QString DisplayName;
    QList<File> Files;
    QString License;
    QString SourceUrl;
    std::optional<QString> Creator;
    bool operator==(const Manifest&) const = default;
  };

  // A missing sender is an argument failure ("http").
  explicit IntelligenceCatalog(PelkoHttp* http);

  QCoro::Task<QList<Model>> ModelsAsync(CancellationToken cancel = {});
  // The manifest as the server wrote it, read once so that the files checked and the manifest kept
  // are the same. The model id is one or more plain path segments ("modelId" otherwise), each
  // percent-encoded into the address.
  QCoro::Task<QString> ManifestTextAsync(QString modelId, CancellationToken cancel = {});

  // Entries that are no objects or whose id is not one plain path segment are skipped.
  static QList<Model> ParseCatalog(const QString& text);
  // Refused whole unless every file has a plain file name, an https address and a well-formed
  // SHA-256: no file is ever accepted on its size alone.
  static Manifest ParseManifest(const QString& text);

 private:
  QCoro::Task<QString> TextAsync(QUrl address, CancellationToken cancel);

  PelkoHttp* http_;
};
