#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QString>

#include <exception>

#include <functional>
#include <memory>
#include <mutex>

#include "Foundation/Cancellation.h"

// One model installation at a time, shared by every caller that asks while it runs. A caller that
// cancels its own token cancels the one installation for all of them.
class InstallationRun {
 public:
  using Install = std::function<QCoro::Task<bool>(CancellationToken)>;

  // Guards the running task and its cancellation source; the owner holds it while it decides
  // whether to start. Recursive, as an installation that ends at once finishes under it.
  std::recursive_mutex& Lock() const { return lock_; }

  // Callers hold the lock.
  bool IsRunningLocked() const { return task_.isValid() && !task_.isFinished(); }
  QFuture<bool> TaskLocked() const { return task_; }
  // Starts `install` with a new cancellation source and keeps its task as the running one.
  QFuture<bool> StartLocked(const Install& install);

  bool IsRunning() const;
  // Signals the running installation's source, outside the lock.
  void Cancel();

  // How an installation that failed shows: "cancelled", or "failed" with the message key of a
  // network, disk or refusal failure. Any other failure is thrown again.
  struct Ending {
    QString State;
    QString FailureKey;
  };
  static Ending EndingFor(std::exception_ptr failure);

  // The caller's view of `task`: its result or failure; cancelling `caller` calls `cancel`.
  static QCoro::Task<bool> Await(QFuture<bool> task, CancellationToken caller, std::function<void()> cancel);

 private:
  static QCoro::Task<> Feed(QCoro::Task<bool> work, std::shared_ptr<QPromise<bool>> promise,
                            std::function<void()> finished);

  mutable std::recursive_mutex lock_;
  QFuture<bool> task_;
  std::shared_ptr<CancellationSource> source_;
};
