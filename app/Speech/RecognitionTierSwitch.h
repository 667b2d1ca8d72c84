#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Foundation/Cancellation.h"

// Brings the installed recognition tier into line with the tier the shell wants: installs it when
// allowed, lets the dictation session release its recogniser, removes the other tier's files and
// reports the outcome. Its passes run one after another on the thread pool; a switch owned by a
// shared pointer is kept alive by its running loop.
class RecognitionTierSwitch : public std::enable_shared_from_this<RecognitionTierSwitch> {
 public:
  enum class Outcome {
    Unchanged = 0,
    Switched = 1,
    RemovedUnused = 2,
    SkippedBusy = 3,
    SkippedMeteredNetwork = 4,
    TierChangedBeforeRemoval = 5,
    Failed = 6,
  };
  struct Result {
    RecognitionTierSwitch::Outcome Outcome = RecognitionTierSwitch::Outcome::Unchanged;
    QString Tier;
    QStringList Removed;
    std::optional<QString> Failure;
    bool operator==(const Result&) const = default;
  };
  struct Operations {
    std::function<QString()> WantedTier;
    std::function<std::optional<QString>()> InstalledTier;
    std::function<bool(const QString&)> TierInstalled;
    std::function<bool()> Busy;
    std::function<bool()> MayDownload;
    std::function<QCoro::Task<bool>(QString, CancellationToken)> EnsureTier;
    std::function<bool()> ReleaseRecognizer;
    std::function<QStringList(const QString&)> RemoveTier;
    std::function<void(const Result&)> Report;  // optional
  };

  explicit RecognitionTierSwitch(Operations operations);

  // Wakes the loop, which starts on the thread pool; returns at once. A wake during a pass gives
  // exactly one more pass.
  void Reconcile();
  QCoro::Task<Result> RunAsync();
  QCoro::Task<Result> ReconcileOnceAsync(CancellationToken cancel = {});
  // The running or last loop, for callers that wait for it.
  QFuture<Result> Loop() const;

 private:
  Result Reported(Result result) const;
  // Passes while wakes came in; `atEnd` runs under the lock with the final test of the flag.
  QCoro::Task<Result> LoopAsync(std::function<void(const Result&)> atEnd);
  QCoro::Task<> Drive(std::shared_ptr<RecognitionTierSwitch> keep, std::shared_ptr<QPromise<Result>> promise);

  Operations operations_;
  mutable std::mutex lock_;
  QFuture<Result> loop_;
  bool runAgain_ = false;
};
