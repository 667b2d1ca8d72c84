#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include <mutex>
#include <optional>
#include <utility>

// Translated sentences by route and sentence, so a growing text costs only its new sentences.
// Emptied whole when it fills; safe from any thread.
class SentenceMemory {
 public:
  explicit SentenceMemory(qsizetype capacity) : capacity_(capacity) {}

  std::optional<QString> Take(const QString& routeKey, const QString& sentence) const;
  // Remembers a non-empty translation and gives it back.
  QString Keep(const QString& routeKey, const QString& sentence, const QString& translation);
  qsizetype Count() const;

 private:
  mutable std::mutex lock_;
  qsizetype capacity_;
  QHash<std::pair<QString, QString>, QString> entries_;
};
