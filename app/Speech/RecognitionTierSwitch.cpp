/*
 * Each pass compares the wanted tier with the installed one, installs what is missing, and removes
 * the other tier once the recogniser is released. Reconcile either starts a loop of such passes on
 * the thread pool or flags the running loop to go round again; lock_ guards that flag and the
 * loop's future.
 */
#include "Speech/RecognitionTierSwitch.h"

#include <QtCore/QPromise>

#include <exception>

#include "Foundation/OnThreadPool.h"
#include "Foundation/Unawaited.h"

RecognitionTierSwitch::RecognitionTierSwitch(Operations operations) : operations_(std::move(operations)) {}

RecognitionTierSwitch::Result RecognitionTierSwitch::Reported(Result result) const {
  if (operations_.Report) operations_.Report(result);
  return result;
}

QCoro::Task<RecognitionTierSwitch::Result> RecognitionTierSwitch::ReconcileOnceAsync(CancellationToken cancel) {
  const QString wanted = operations_.WantedTier();
  if (operations_.InstalledTier() == std::optional(wanted)) co_return Reported({Outcome::Unchanged, wanted, {}, {}});
  if (operations_.Busy()) co_return Reported({Outcome::SkippedBusy, wanted, {}, {}});
  // A tier already on disk needs no download, so the network condition is not asked for it.
  if (!operations_.TierInstalled(wanted) && !operations_.MayDownload()) {
    co_return Reported({Outcome::SkippedMeteredNetwork, wanted, {}, {}});
  }
  bool installed = false;
  std::optional<QString> failure;
  try {
    // Made before the co_await: GCC 12 destroys the call's temporaries inside one twice.
    QCoro::Task<bool> ensure = operations_.EnsureTier(wanted, cancel);
    installed = co_await std::move(ensure);
  } catch (const std::exception& error) {
    // An exception leaves its text in the result; an installation that merely returns false fails
    // without one.
    failure = QString::fromUtf8(error.what());
  }
  if (!installed) co_return Reported({Outcome::Failed, wanted, {}, failure});
  if (!operations_.ReleaseRecognizer()) co_return Reported({Outcome::Switched, wanted, {}, {}});
  // The wish may have changed during the installation. If "tuned" was installed and "base" is
  // wanted by now, going on would delete the very tier now wanted.
  const QString again = operations_.WantedTier();
  if (again != wanted) co_return Reported({Outcome::TierChangedBeforeRemoval, again, {}, {}});
  // Work may also have begun since the first check; the other tier's files then stay for a later
  // pass.
  if (operations_.Busy()) co_return Reported({Outcome::Switched, wanted, {}, {}});
  const QStringList removed = operations_.RemoveTier(wanted == QStringLiteral("tuned") ? QStringLiteral("base")
                                                                                        : QStringLiteral("tuned"));
  if (removed.isEmpty()) co_return Reported({Outcome::Unchanged, wanted, {}, {}});
  co_return Reported({Outcome::RemovedUnused, wanted, removed, {}});
}

QCoro::Task<RecognitionTierSwitch::Result> RecognitionTierSwitch::LoopAsync(std::function<void(const Result&)> atEnd) {
  for (;;) {
    {
      // Cleared before the pass reads the wish, so a wake during the pass sets it again and is
      // seen below.
      const std::lock_guard guard(lock_);
      runAgain_ = false;
    }
    Result last = co_await ReconcileOnceAsync();
    const std::lock_guard guard(lock_);
    if (runAgain_) continue;
    // Runs with lock_ held, so the callback must not take the lock itself.
    if (atEnd) atEnd(last);
    co_return last;
  }
}

QCoro::Task<RecognitionTierSwitch::Result> RecognitionTierSwitch::RunAsync() { return LoopAsync({}); }

QCoro::Task<> RecognitionTierSwitch::Drive(std::shared_ptr<RecognitionTierSwitch> keep,
                                           std::shared_ptr<QPromise<Result>> promise) {
  (void)keep;  // holds a shared switch until its loop has ended
  co_await ResumeOnThreadPool();
  try {
    // The loop is marked finished together with its final test of the flag, so a wake that comes
    // in meanwhile is never lost.
    // Named before the co_await: GCC 12 destroys a callback converted inside one twice.
    const std::function<void(const Result&)> atEnd = [&promise](const Result& last) {
      promise->addResult(last);
      promise->finish();
    };
    co_await LoopAsync(atEnd);
  } catch (...) {
    // Finishing under the lock here too lets the next Reconcile see an ended loop and start a new
    // one.
    const std::lock_guard guard(lock_);
    promise->setException(std::current_exception());
    promise->finish();
  }
}

void RecognitionTierSwitch::Reconcile() {
  std::shared_ptr<QPromise<Result>> promise;
  {
    const std::lock_guard guard(lock_);
    // Several wakes during one pass set the same flag and so cost one further pass together.
    if (loop_.isValid() && !loop_.isFinished()) {
      runAgain_ = true;
      return;
    }
    promise = std::make_shared<QPromise<Result>>();
    promise->start();
    loop_ = promise->future();
  }
  // Gives null for a switch not owned by a shared pointer; its owner must then keep it alive until
  // the loop ends.
  Unawaited::Run(Drive(weak_from_this().lock(), promise));
}

QFuture<RecognitionTierSwitch::Result> RecognitionTierSwitch::Loop() const {
  const std::lock_guard guard(lock_);
  return loop_;
}
