#include "Dictation/SecretaryPieceTranslation.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QFutureInterface>
#include <QtCore/QFutureWatcher>

#include <cmath>
#include <stdexcept>

#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/Unawaited.h"

namespace {

// Runs the translation to its end whoever still waits for it, and reports it to the future.
QCoro::Task<> Complete(QFutureInterface<SecretaryPieceTranslation::Result> promise,
                       SecretaryPieceTranslation::Runner runner) {
  promise.reportResult(co_await SecretaryPieceTranslation::Run(std::move(runner)));
  promise.reportFinished();
}

std::chrono::milliseconds CoreBudget(const QString& piece) {
  const double seconds = CoreBridge::DictationTailBudgetSeconds(piece, std::nullopt);
  if (std::isnan(seconds)) throw std::invalid_argument("seconds");
  return std::chrono::milliseconds(std::llround(seconds * 1000));
}

}  // namespace

QCoro::Task<SecretaryPieceTranslation::Result> SecretaryPieceTranslation::Run(Runner runner) {
  try {
    co_return co_await runner();
  } catch (...) {
    co_return Result{QString(), true};
  }
}

QCoro::Task<QString> SecretaryPieceTranslation::TranslateAsync(QString piece, Runner runner,
                                                               std::function<void()> onFailure, Budget budget) {
  if (running_ && !running_->isFinished()) {
    onFailure();
    co_return piece;
  }
  QFutureInterface<Result> promise;
  promise.reportStarted();
  const QFuture<Result> translation = promise.future();
  running_ = translation;
  Unawaited::Run(Complete(promise, std::move(runner)));

  const std::chrono::milliseconds limit = budget ? budget(piece) : CoreBudget(piece);
  QFutureWatcher<Result> watcher;
  watcher.setFuture(translation);
  if (!translation.isFinished()) {
    const auto ended = co_await qCoro(&watcher, &QFutureWatcherBase::finished, limit);
    if (!ended) {
      onFailure();
      co_return piece;
    }
  }
  const Result result = translation.result();
  if (result.Failed || result.Text.trimmed().isEmpty()) {
    onFailure();
    co_return piece;
  }
  co_return result.Text;
}
