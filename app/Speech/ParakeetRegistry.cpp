/*
 * Answers with the manifest to use, from memory, from a cache file or from two linked network
 * documents. CurrentAsync passes the gate, RefreshAsync weighs the age of what is held, and
 * FetchAsync goes out only when both day limits allow it. A fetch that fails leaves the older
 * manifest in use. The cache file is read once per object, and the gate keeps two callers of
 * CurrentAsync from refreshing together.
 */
#include "Speech/ParakeetRegistry.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/StoreFile.h"
#include "Foundation/JsonReader.h"

namespace {

using Json = nlohmann::json;

qint64 SecondsOf(const QDateTime& time) { return time.toSecsSinceEpoch(); }

}  // namespace

ParakeetRegistry::ParakeetRegistry(QString cacheFolder, Fetch fetch, QString registryAddress, Clock clock)
    : cacheFolder_(std::move(cacheFolder)),
      fetch_(std::move(fetch)),
      address_(std::move(registryAddress)),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
  // The member is tested because the parameter has already been moved from. An empty function is
  // refused here, not at the first fetch.
  if (!fetch_) throw std::invalid_argument("fetch");
}

// Answers an outdated manifest too: age is judged only in RefreshAsync.
std::optional<PinnedModelManifest> ParakeetRegistry::Known() {
  LoadCacheIfNeeded();
  if (!cached_) return std::nullopt;
  return cached_->Manifest;
}

void ParakeetRegistry::LoadCacheIfNeeded() {
  if (cacheRead_) return;
  // Set before the reading, so a missing or damaged file is not tried again on each call.
  cacheRead_ = true;
  const QString path = cacheFolder_ + QLatin1Char('/') + QString::fromLatin1(kCacheFile);
  try {
    if (!StoreFile::Exists(path)) return;
    const Json cache = StoreFile::ReadObject(path);
    const auto fetchedAt = cache.find("fetchedAt");
    const auto manifest = cache.find("manifest");
    if (fetchedAt == cache.end() || !fetchedAt->is_number() || manifest == cache.end() || !manifest->is_object()) return;
    auto parsed = PinnedModelManifest::Parse(QString::fromStdString(manifest->dump()));
    if (parsed) cached_ = Entry{std::move(*parsed), static_cast<qint64>(fetchedAt->get<double>())};
  } catch (const StoreException&) {
    // An unreadable cache is no cache: the manifest is fetched again.
  } catch (const Json::exception&) {
  }
}

void ParakeetRegistry::WriteCache(const Entry& entry) const {
  const nlohmann::ordered_json cache{{"fetchedAt", entry.FetchedAt}, {"manifest", entry.Manifest.ToJson()}};
  const QString path = cacheFolder_ + QLatin1Char('/') + QString::fromLatin1(kCacheFile);
  try {
    StoreFile::WriteThrough(path, path + QStringLiteral(".part"), QString::fromStdString(cache.dump()));
  } catch (const StoreException&) {
    // A cache that cannot be written only costs a fetch at the next start.
  }
}

// A free gate is given at once, even to a cancelled caller. Otherwise the caller queues a promise
// that either ReleaseGate or the cancellation settles.
QCoro::Task<bool> ParakeetRegistry::WaitForGate(CancellationToken cancel) {
  auto waiter = std::make_shared<QPromise<bool>>();
  {
    const std::lock_guard guard(gateLock_);
    if (!gateTaken_) {
      gateTaken_ = true;
      co_return true;
    }
    if (cancel.IsCancellationRequested()) co_return false;
    waiter->start();
    waiting_.push_back(waiter);
  }
  const auto registration = cancel.Register([this, waiter] {
    const std::lock_guard guard(gateLock_);
    // Leaving the list decides who settles the promise. ReleaseGate takes the waiter out under the
    // same lock, so the promise is never finished twice.
    if (std::erase(waiting_, waiter) == 0) return;  // already handed the slot
    waiter->addResult(false);
    waiter->finish();
  });
  co_return co_await waiter->future();
}

void ParakeetRegistry::ReleaseGate() {
  const std::lock_guard guard(gateLock_);
  if (waiting_.empty()) {
    gateTaken_ = false;
    return;
  }
  // The slot passes straight to the longest waiter and gateTaken_ stays true, so a newcomer cannot
  // slip in between.
  const auto next = waiting_.front();
  waiting_.pop_front();
  next->addResult(true);
  next->finish();
}

QCoro::Task<std::optional<PinnedModelManifest>> ParakeetRegistry::CurrentAsync(CancellationToken cancel) {
  if (!co_await WaitForGate(cancel)) co_return Known();
  // The destructor frees the gate on every way out, an exception included. It is declared only
  // after the slot is held, since releasing another caller's slot would admit two.
  struct Release {
    ParakeetRegistry* registry;
    ~Release() { registry->ReleaseGate(); }
  } release{this};
  co_return co_await RefreshAsync(cancel);
}

QCoro::Task<std::optional<PinnedModelManifest>> ParakeetRegistry::RefreshAsync(CancellationToken cancel) {
  LoadCacheIfNeeded();
  const auto cachedManifest = [this]() -> std::optional<PinnedModelManifest> {
    return cached_ ? std::optional(cached_->Manifest) : std::nullopt;
  };
  const QDateTime now = clock_();
  // Fetched at second 1000, the manifest serves up to second 87399; at 87400 the difference
  // reaches 86400 and a fetch is due.
  if (cached_ && SecondsOf(now) - cached_->FetchedAt < kDaySeconds) co_return cachedManifest();
  // Failed attempts count as well, so an unreachable registry is asked once a day. This time lives
  // only in memory, and a new object may try at once.
  if (lastAttempt_ && lastAttempt_->msecsTo(now) < kDaySeconds * 1000) co_return cachedManifest();
  auto fetched = co_await FetchAsync(cancel);
  // A cancelled fetch is not counted, so the next caller may try again without waiting a day.
  if (!cancel.IsCancellationRequested()) lastAttempt_ = clock_();
  if (fetched) {
    Entry entry{std::move(*fetched), SecondsOf(clock_())};
    WriteCache(entry);
    cached_ = entry;
    co_return entry.Manifest;
  }
  co_return cachedManifest();
}

QCoro::Task<std::optional<PinnedModelManifest>> ParakeetRegistry::FetchAsync(CancellationToken cancel) {
  try {
    const auto registry = co_await fetch_(address_, cancel);
    if (!registry) co_return std::nullopt;
    const Json document = JsonReader::Parse(registry->toStdString());
    if (!document.is_object()) co_return std::nullopt;
    const auto link = document.find("manifest");
    if (link == document.end() || !link->is_string()) co_return std::nullopt;
    const QString address = QString::fromStdString(link->get<std::string>());
    // The link comes from a downloaded document, so any address without the https prefix ends the
    // fetch without a manifest.
    if (address.size() < 8 || !address.startsWith(QStringLiteral("https://"))) co_return std::nullopt;
    const auto manifest = co_await fetch_(address, cancel);
    if (!manifest) co_return std::nullopt;
    co_return PinnedModelManifest::Parse(*manifest);
  } catch (const Json::exception&) {
  } catch (const OperationCanceledException&) {
  }
  co_return std::nullopt;
}
