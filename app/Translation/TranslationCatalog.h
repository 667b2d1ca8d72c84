#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <cstdint>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"

class PelkoHttp;

// The translation models the content server offers, read from its catalogue document; an installed
// model's manifest carries the same "id", "bytes" and "routes" and is read the same way.
class TranslationCatalog {
 public:
  struct Route {
    QString From;
    QString To;
    QString ModelId;
    // The token the engine is given in front of the source for this target; none when absent.
    std::optional<QString> TargetToken;
    bool operator==(const Route&) const = default;
  };

  struct Model {
    QString Id;
    std::int64_t Bytes = 0;
    QList<Route> Routes;
    bool operator==(const Model&) const = default;
  };

  // A missing sender is an argument failure ("http").
  explicit TranslationCatalog(PelkoHttp* http);

  // Reads the catalogue at `at` and keeps it as the latest. The sender's failures pass unchanged;
  // a status that is not a success or a document that does not read is refused.
  QCoro::Task<QList<Model>> ReadAsync(QUrl at, CancellationToken cancel = {});

  // The catalogue's models in document order; entries without a usable id are skipped, and so are
  // routes without a usable source, target or model id. A text that is not JSON or has no
  // "models" array is refused (`SystemFailureException`).
  static QList<Model> Parse(const QString& text);
  // The list of the last successful read in this process; none before the first.
  static std::shared_ptr<const QList<Model>> Latest();

  // A model id comes from the network and names both a folder and an address: it must be two
  // levels, each one contained path segment ("tc-big/zle-en@1"). None for anything else.
  static std::optional<QStringList> IdSegments(const QString& id);
  // The id as it goes into an address: each level percent-encoded, joined by "/". The id must
  // pass `IdSegments`.
  static QString IdInAddress(const QString& id);

 private:
  PelkoHttp* http_;
};
