/*
 * Runs an installation coroutine and lets several callers wait for it through one shared future.
 * Starting creates the cancellation source and the promise, and the feeding coroutine carries the
 * work's result or exception into that promise. A failure caught by a caller can then be turned
 * into a state and a message key.
 */
#include "Speech/InstallationRun.h"

#include "Foundation/IoFailure.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/ModelDownload.h"
#include "Foundation/Unawaited.h"

// Replaces `source_` and `task_` without looking at them, so the caller checks `IsRunningLocked`
// under the same hold of the lock.
QFuture<bool> InstallationRun::StartLocked(const Install& install) {
  auto source = std::make_shared<CancellationSource>();
  source_ = source;
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  task_ = promise->future();
  const auto finished = [this, source] {
    const std::lock_guard guard(lock_);
    // Clears only its own source; one stored by a newer run stays within reach of `Cancel`.
    if (source_ == source) source_.reset();
  };
  // The feeding coroutine runs to its end by itself; the future is what callers await.
  Unawaited::Run(Feed(install(source->Token()), promise, finished));
  return task_;
}

bool InstallationRun::IsRunning() const {
  const std::lock_guard guard(lock_);
  return IsRunningLocked();
}

void InstallationRun::Cancel() {
  std::shared_ptr<CancellationSource> source;
  {
    const std::lock_guard guard(lock_);
    // The shared pointer copied here keeps the source alive even if the run ends before it is
    // signalled.
    source = source_;
  }
  if (source) source->Cancel();
}

QCoro::Task<> InstallationRun::Feed(QCoro::Task<bool> work, std::shared_ptr<QPromise<bool>> promise,
                                    std::function<void()> finished) {
  try {
    promise->addResult(co_await work);
  } catch (...) {
    promise->setException(std::current_exception());
  }
  // Comes before `finish`, so whoever wakes on the future finds this run's source already dropped.
  finished();
  promise->finish();
}

QCoro::Task<bool> InstallationRun::Await(QFuture<bool> task, CancellationToken caller, std::function<void()> cancel) {
  const auto registration = caller.Register(std::move(cancel));
  co_return co_await task;
}

InstallationRun::Ending InstallationRun::EndingFor(std::exception_ptr failure) {
  const auto failed = [&failure] { return Ending{QStringLiteral("failed"), DownloadFailure::KeyFor(failure)}; };
  try {
    // Rethrowing is how the type behind the pointer is found, so `failure` must not be null. A
    // type without a handler below leaves the function.
    std::rethrow_exception(failure);
  } catch (const OperationCanceledException&) {
    return {QStringLiteral("cancelled"), QString()};
  } catch (const SystemFailureException&) {
    return failed();
  } catch (const HttpRequestFailure&) {
    return failed();
  } catch (const IoFailure&) {
    return failed();
  } catch (const StoreException&) {
    return {QStringLiteral("failed"), QStringLiteral("downloads.failure.diskError")};
  }
}
