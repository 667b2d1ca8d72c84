#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "Foundation/Cancellation.h"

class TranslationModelDownload;

// Runs translation model downloads as jobs, one per model id. Callers that want the same model
// share its job and its outcome; a caller that stops waiting leaves it, and the job is cancelled
// only when its last waiter has left. Keeps each model's fraction so far and its last failure's
// message key. Jobs run as coroutines on the coordinator's thread, which raises `Changed`: a
// download sends through network clients that belong to the thread that made them and answer
// through its event loop, which the pool's threads do not run; its heavy steps (hashing the
// files) go to the pool by themselves. The coordinator is held by a shared pointer, which its
// running jobs keep alive.
class TranslationDownloadCoordinator : public QObject, public std::enable_shared_from_this<TranslationDownloadCoordinator> {
  Q_OBJECT
 public:
  using InstalledTest = std::function<bool(const QString&)>;
  using FractionSink = std::function<void(double)>;
  using Download = std::function<QCoro::Task<>(QString, FractionSink, CancellationToken)>;
  using Admission = std::function<bool()>;

  // Defaults: a model counts as installed once its folder holds its manifest, and downloads go
  // through `Through(nullptr)`.
  explicit TranslationDownloadCoordinator(InstalledTest installed = {}, Download download = {});

  // Downloads through `download` (a new default one for each job when none), turning its bytes
  // into fractions of the model's size in the latest catalogue; without a known size no fraction
  // is reported.
  static Download Through(std::shared_ptr<TranslationModelDownload> download);

  // Yes when the model is installed at the end; no when the caller gave up or was not admitted,
  // or the download failed or was cancelled.
  QCoro::Task<bool> PrepareAsync(QString modelId, Admission admission, CancellationToken cancel = {});
  // Forgets the model's failure and cancels its job, completing once the job has ended. Deletes
  // no files.
  QCoro::Task<> RemoveAsync(QString modelId);
  // (whether a fraction was reported, the fraction) of the model's current job.
  std::pair<bool, double> Progress(const QString& modelId) const;
  // The message key of the model's last failed download.
  std::optional<QString> Failure(const QString& modelId) const;

 Q_SIGNALS:
  // After each progress report of a current job and after each job's end.
  void Changed();

 private:
  struct Waiter {
    Admission admission;
    std::shared_ptr<QPromise<bool>> answer;
  };
  struct Job {
    std::shared_ptr<CancellationSource> source = std::make_shared<CancellationSource>();
    QList<std::shared_ptr<Waiter>> waiters;
    std::shared_ptr<QPromise<void>> ended = std::make_shared<QPromise<void>>();
    bool cancelling = false;
    bool reported = false;
    double fraction = 0;
  };
  // A waiter of the caller's own, or the end of a job being cancelled.
  struct Joined {
    std::shared_ptr<Waiter> waiter;
    QFuture<void> cancelledJobEnd;
  };

  Joined Join(const QString& modelId, const Admission& admission);
  static QCoro::Task<> Run(std::shared_ptr<TranslationDownloadCoordinator> self, QString modelId, std::shared_ptr<Job> job);
  void Report(const QString& modelId, const std::shared_ptr<Job>& job, double fraction);
  void Finish(const QString& modelId, const std::shared_ptr<Job>& job, bool success, const std::optional<QString>& key);
  void CancelWaiter(const QString& modelId, const std::shared_ptr<Waiter>& waiter);
  static void Complete(const std::shared_ptr<Waiter>& waiter, bool answer);

  InstalledTest installed_;
  Download download_;
  mutable std::mutex lock_;
  std::map<QString, std::shared_ptr<Job>> jobs_;
  std::map<QString, QString> failures_;
};
