#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <QtCore/QPromise>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/PinnedModelManifest.h"

// Finds the current manifest of the tuned recognition model: a small registry document links to
// the manifest; the result is cached in a file and fetched again at most once a day.
class ParakeetRegistry {
 public:
  // Text of the address, or none for any failure.
  using Fetch = std::function<QCoro::Task<std::optional<QString>>(QString, CancellationToken)>;
  using Clock = std::function<QDateTime()>;

  static constexpr auto kCacheFile = ".pelkovox-parakeet-registry.json";
  static constexpr qint64 kDaySeconds = 86400;

  ParakeetRegistry(QString cacheFolder, Fetch fetch, QString registryAddress, Clock clock = {});

  // The cached manifest, without network work.
  std::optional<PinnedModelManifest> Known();
  // The manifest to use now, refreshed when due; a cancelled wait answers `Known`.
  QCoro::Task<std::optional<PinnedModelManifest>> CurrentAsync(CancellationToken cancel = {});
  QCoro::Task<std::optional<PinnedModelManifest>> RefreshAsync(CancellationToken cancel);
  QCoro::Task<std::optional<PinnedModelManifest>> FetchAsync(CancellationToken cancel);

 private:
  struct Entry {
    PinnedModelManifest Manifest;
    qint64 FetchedAt = 0;
  };
  void LoadCacheIfNeeded();
  void WriteCache(const Entry& entry) const;
  // True once the slot is this caller's; false when the wait was cancelled.
  QCoro::Task<bool> WaitForGate(CancellationToken cancel);
  void ReleaseGate();

  QString cacheFolder_;
  Fetch fetch_;
  QString address_;
  Clock clock_;
  bool cacheRead_ = false;
  std::optional<Entry> cached_;
  std::optional<QDateTime> lastAttempt_;
  // The gate admitting one refresh at a time; each waiter's promise answers whether it got the slot.
  std::mutex gateLock_;
  bool gateTaken_ = false;
  std::list<std::shared_ptr<QPromise<bool>>> waiting_;
};
