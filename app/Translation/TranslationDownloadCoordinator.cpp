#include "Translation/TranslationDownloadCoordinator.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "Foundation/AppFolders.h"
#include "Speech/ModelDownload.h"
#include "Translation/TranslationCatalog.h"
#include "Translation/TranslationModelDownload.h"
#include "Foundation/Unawaited.h"

namespace {

// A model counts as installed only once its manifest is stored: an interrupted download leaves
// its folder without one.
bool HasStoredManifest(const QString& modelId) {
  const auto segments = TranslationCatalog::IdSegments(modelId);
  return segments && QFileInfo::exists(AppFolders::get_TranslationModels() + QLatin1Char('/') +
                                       segments->join(QLatin1Char('/')) + QStringLiteral("/manifest.json"));
}

std::int64_t CatalogueSize(const QString& modelId) {
  const auto latest = TranslationCatalog::Latest();
  if (!latest) return 0;
  const auto found = std::find_if(latest->begin(), latest->end(), [&](const auto& model) { return model.Id == modelId; });
  return found == latest->end() ? 0 : found->Bytes;
}

QCoro::Task<> DownloadInFractions(std::shared_ptr<TranslationModelDownload> download, QString modelId,
                                  TranslationDownloadCoordinator::FractionSink sink, CancellationToken cancel) {
  if (!download) download = std::make_shared<TranslationModelDownload>();
  const std::int64_t size = CatalogueSize(modelId);
  TranslationModelDownload::Progress bytes;
  if (size > 0) {
    bytes = [sink, size](std::int64_t n) { sink(std::min(1.0, static_cast<double>(n) / static_cast<double>(size))); };
  }
  co_await download->DownloadAsync(modelId, bytes, cancel);
}

}  // namespace

TranslationDownloadCoordinator::TranslationDownloadCoordinator(InstalledTest installed, Download download)
    : installed_(installed ? std::move(installed) : InstalledTest(&HasStoredManifest)),
      download_(download ? std::move(download) : Through(nullptr)) {}

TranslationDownloadCoordinator::Download TranslationDownloadCoordinator::Through(
    std::shared_ptr<TranslationModelDownload> download) {
  return [download](QString modelId, FractionSink sink, CancellationToken cancel) {
    return DownloadInFractions(download, std::move(modelId), std::move(sink), std::move(cancel));
  };
}

void TranslationDownloadCoordinator::Complete(const std::shared_ptr<Waiter>& waiter, bool answer) {
  waiter->answer->addResult(answer);
  waiter->answer->finish();
}

QCoro::Task<bool> TranslationDownloadCoordinator::PrepareAsync(QString modelId, Admission admission,
                                                               CancellationToken cancel) {
  if (modelId.isEmpty()) throw std::invalid_argument("modelId");
  if (!admission) throw std::invalid_argument("admission");
  const auto self = shared_from_this();
  for (;;) {
    if (cancel.IsCancellationRequested()) co_return false;
    // Asked first, so that a caller not admitted learns nothing, not even that the model is there.
    if (!admission()) co_return false;
    if (installed_(modelId)) co_return true;
    const Joined joined = Join(modelId, admission);
    if (!joined.waiter) {
      co_await joined.cancelledJobEnd;
      continue;
    }
    const QFuture<bool> answer = joined.waiter->answer->future();
    const auto withdraw = cancel.Register([self, modelId, waiter = joined.waiter] { self->CancelWaiter(modelId, waiter); });
    co_return co_await answer;
  }
}

TranslationDownloadCoordinator::Joined TranslationDownloadCoordinator::Join(const QString& modelId,
                                                                            const Admission& admission) {
  auto waiter = std::make_shared<Waiter>(Waiter{admission, std::make_shared<QPromise<bool>>()});
  waiter->answer->start();
  std::shared_ptr<Job> started;
  {
    const std::lock_guard guard(lock_);
    if (const auto found = jobs_.find(modelId); found != jobs_.end()) {
      if (found->second->cancelling) return {nullptr, found->second->ended->future()};
      found->second->waiters.append(waiter);
      return {waiter, {}};
    }
    started = std::make_shared<Job>();
    started->ended->start();
    started->waiters.append(waiter);
    jobs_[modelId] = started;
  }
  // The job runs by itself to its end; its `ended` is what others wait on.
  Unawaited::Run(Run(shared_from_this(), modelId, started));
  return {waiter, {}};
}

QCoro::Task<> TranslationDownloadCoordinator::Run(std::shared_ptr<TranslationDownloadCoordinator> self, QString modelId,
                                                  std::shared_ptr<Job> job) {
  struct EndOfJob {
    std::shared_ptr<QPromise<void>> ended;
    ~EndOfJob() { ended->finish(); }
  } const end{job->ended};

  QList<std::shared_ptr<Waiter>> refused;
  bool anyoneLeft = false;
  {
    const std::lock_guard guard(self->lock_);
    const auto current = self->jobs_.find(modelId);
    if (current == self->jobs_.end() || current->second != job) co_return;
    for (auto waiter = job->waiters.size() - 1; waiter >= 0; --waiter) {
      if (!job->waiters[waiter]->admission()) refused.append(job->waiters.takeAt(waiter));
    }
    anyoneLeft = !job->waiters.isEmpty();
    if (!anyoneLeft) self->jobs_.erase(current);
  }
  for (const auto& waiter : refused) Complete(waiter, false);
  if (!anyoneLeft) co_return;

  const FractionSink sink = [self, modelId, job](double fraction) { self->Report(modelId, job, fraction); };
  const CancellationToken token = job->source->Token();
  std::exception_ptr failure;
  try {
    co_await self->download_(modelId, sink, token);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    self->Finish(modelId, job, true, std::nullopt);
    co_return;
  }
  // A cancelled job, also one that ran into a time-out, leaves no failure behind.
  bool cancelled = token.IsCancellationRequested();
  try {
    std::rethrow_exception(failure);
  } catch (const OperationCanceledException&) {
    cancelled = true;
  } catch (...) {
  }
  self->Finish(modelId, job, false, cancelled ? std::nullopt : std::optional(DownloadFailure::KeyFor(failure)));
}

void TranslationDownloadCoordinator::Report(const QString& modelId, const std::shared_ptr<Job>& job, double fraction) {
  {
    const std::lock_guard guard(lock_);
    const auto current = jobs_.find(modelId);
    if (current == jobs_.end() || current->second != job) return;
    job->reported = true;
    job->fraction = fraction;
  }
  Q_EMIT Changed();
}

void TranslationDownloadCoordinator::Finish(const QString& modelId, const std::shared_ptr<Job>& job, bool success,
                                            const std::optional<QString>& key) {
  QList<std::shared_ptr<Waiter>> waiters;
  {
    const std::lock_guard guard(lock_);
    const auto current = jobs_.find(modelId);
    if (current == jobs_.end() || current->second != job) return;
    jobs_.erase(current);
    if (success) failures_.erase(modelId);
    if (key && !key->isEmpty()) failures_[modelId] = *key;
    waiters.swap(job->waiters);
  }
  for (const auto& waiter : waiters) Complete(waiter, success);
  Q_EMIT Changed();
}

void TranslationDownloadCoordinator::CancelWaiter(const QString& modelId, const std::shared_ptr<Waiter>& waiter) {
  std::shared_ptr<CancellationSource> toCancel;
  {
    const std::lock_guard guard(lock_);
    const auto current = jobs_.find(modelId);
    if (current == jobs_.end() || !current->second->waiters.removeOne(waiter)) return;
    Complete(waiter, false);
    const auto& job = current->second;
    if (job->waiters.isEmpty() && !job->cancelling) {
      job->cancelling = true;
      toCancel = job->source;
    }
  }
  // Cancelled outside the lock: the download's own cancellation callbacks run here.
  if (toCancel) toCancel->Cancel();
}

QCoro::Task<> TranslationDownloadCoordinator::RemoveAsync(QString modelId) {
  std::shared_ptr<CancellationSource> toCancel;
  QFuture<void> end;
  {
    const std::lock_guard guard(lock_);
    failures_.erase(modelId);
    if (const auto current = jobs_.find(modelId); current != jobs_.end()) {
      current->second->cancelling = true;
      toCancel = current->second->source;
      end = current->second->ended->future();
    }
  }
  if (!toCancel) co_return;
  toCancel->Cancel();
  co_await end;
}

std::pair<bool, double> TranslationDownloadCoordinator::Progress(const QString& modelId) const {
  const std::lock_guard guard(lock_);
  const auto current = jobs_.find(modelId);
  if (current == jobs_.end()) return {false, 0};
  return {current->second->reported, current->second->fraction};
}

std::optional<QString> TranslationDownloadCoordinator::Failure(const QString& modelId) const {
  const std::lock_guard guard(lock_);
  const auto found = failures_.find(modelId);
  if (found == failures_.end()) return std::nullopt;
  return found->second;
}
