/*
 * Looks up and stores translations under one mutex, with route and sentence together as the key,
 * so the same sentence on two routes has two entries.
 */
#include "Translation/SentenceMemory.h"

std::optional<QString> SentenceMemory::Take(const QString& routeKey, const QString& sentence) const {
  const std::lock_guard guard(lock_);
  const auto found = entries_.constFind({routeKey, sentence});
  if (found == entries_.cend()) return std::nullopt;
  return *found;
}

QString SentenceMemory::Keep(const QString& routeKey, const QString& sentence, const QString& translation) {
  // An empty translation is not stored, so a later `Take` finds nothing and the sentence can be
  // tried again.
  if (translation.isEmpty()) return translation;
  const std::lock_guard guard(lock_);
  // The test precedes the insert and ignores whether the key exists: with capacity 3 and three
  // entries, any further `Keep` leaves one entry.
  if (entries_.size() >= capacity_) entries_.clear();
  entries_.insert({routeKey, sentence}, translation);
  return translation;
}

qsizetype SentenceMemory::Count() const {
  const std::lock_guard guard(lock_);
  return entries_.size();
}
