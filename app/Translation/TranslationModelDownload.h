#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Translation/TranslationCatalog.h"

class ModelDownload;
class PelkoHttp;

// Installs one translation model from the content server: its manifest, then each file the
// manifest lists (resumed from its ".part", checked against its SHA-256 while it streams), then the
// manifest itself in the model's folder as the mark that the model is complete.
class TranslationModelDownload {
 public:
  // One file of a model's manifest.
  struct Piece {
    QString Name;
    QString Sha256;
    bool operator==(const Piece&) const = default;
  };
  using Progress = std::function<void(std::int64_t)>;

  // Missing parts take defaults: a sender of its own, a file downloader over a client of its own
  // (no cookies, no overall time limit) and the data folder's translation models.
  explicit TranslationModelDownload(std::shared_ptr<PelkoHttp> http = nullptr,
                                    std::shared_ptr<ModelDownload> files = nullptr,
                                    std::optional<QString> modelsFolder = std::nullopt);

  // Downloads of one model id wait for each other, across the process; already present files are
  // counted, not fetched. `progress` gets the model's bytes so far.
  QCoro::Task<> DownloadAsync(QString modelId, Progress progress = {}, CancellationToken cancel = {});

  QCoro::Task<QString> ManifestTextAsync(QString modelId, CancellationToken cancel = {});
  // The manifest's files in document order. A manifest that does not read, lists no files, names a
  // file that is not one plain file name or gives a file no well-formed SHA-256 is refused whole.
  static QList<Piece> Parse(const QString& text);
  // The size a HEAD request learns; refused for a status that is not a success.
  QCoro::Task<std::int64_t> LengthAsync(QUrl address, CancellationToken cancel = {});

  // The routes the installed model's "manifest.json" declares; empty when there is no manifest or
  // it cannot be read. `modelsFolder` is the translation models folder (by default the data folder's).
  static QList<TranslationCatalog::Route> InstalledRoutes(const QString& id,
                                                          const std::optional<QString>& modelsFolder = std::nullopt);

 private:
  std::shared_ptr<PelkoHttp> http_;
  std::shared_ptr<ModelDownload> files_;
  QString models_;
};
