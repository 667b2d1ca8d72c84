#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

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

  // The catalogue's models in document order; entries without a usable id are skipped. A text that
  // is not JSON or has no "models" array is refused (`SystemFailureException`).
  static QList<Model> Parse(const QString& text);
};
