#include "Speech/RecognitionPreparationWindow.h"

#include <QCoro/QCoroFuture>

#include <new>

#include "Foundation/CoreBridge/ModelUpdateAndDownloads.h"

namespace {

// The estimate needs only the recent pace.
constexpr std::size_t kEstimateSamples = 30;

// The status text's key: "downloads.status." and the state, "notStarted" before any download.
QString StatusKey(const QString& state) {
  return QStringLiteral("downloads.status.") + (state == QStringLiteral("notDownloaded") ? QStringLiteral("notStarted") : state);
}

}  // namespace

RecognitionPreparationWindow::RecognitionPreparationWindow(Strings strings, RecognitionModelInstaller& installer)
    : strings_(std::move(strings)), installer_(&installer) {
  WindowTitle = strings_.get_Item(QStringLiteral("recognitionPreparation.windowTitle"));
  Headline = strings_.get_Item(QStringLiteral("recognitionPreparation.title"));
  Explanation = strings_.get_Item(QStringLiteral("recognitionPreparation.explanation"));
  ResourceTitle = strings_.get_Item(QStringLiteral("downloads.resource.parakeet.title"));
  ResourceDetail = strings_.get_Item(QStringLiteral("downloads.resource.parakeet.detail"));
  OnceNote = strings_.get_Item(QStringLiteral("recognitionPreparation.onceNote"));
  Failure.Visible = false;
  Retry = {strings_.get_Item(QStringLiteral("downloads.action.retry")), false};
  Cancel = {strings_.get_Item(QStringLiteral("downloads.action.cancel")), true};
  // Snapshots arrive on installer threads; each is posted to this window's thread.
  subscription_ = connect(&installer, &RecognitionModelInstaller::Changed, this,
                          [this](const RecognitionModelInstaller::Snapshot& snapshot) {
                            QMetaObject::invokeMethod(this, [this, snapshot] { Show(snapshot); }, Qt::QueuedConnection);
                          }, Qt::DirectConnection);
  Show(installer.Current());
}

void RecognitionPreparationWindow::Show(const RecognitionModelInstaller::Snapshot& snapshot) {
  ResourceStatus.Text = strings_.get_Item(StatusKey(snapshot.State));
  const bool ready = snapshot.State == QStringLiteral("ready");
  ResourceBar = {snapshot.State == QStringLiteral("downloading") && snapshot.Extracting,
                 ready ? 1.0 : snapshot.Fraction()};
  Overall = ResourceBar;
  Failure.Visible = snapshot.State == QStringLiteral("failed");
  Failure.Text = snapshot.FailureKey.isEmpty() ? QString() : strings_.get_Item(snapshot.FailureKey);
  bool offersRetry = false;
  try {
    offersRetry = CoreBridge::DownloadStateOffersRetry(snapshot.State);
  } catch (const CoreRefusedException&) {
  }
  Retry.Visible = offersRetry && pending_ != nullptr;
  DoneBytes = snapshot.Done;
  TotalBytes = snapshot.Total;
  Estimate(snapshot);
  Q_EMIT Rendered();
}

void RecognitionPreparationWindow::Estimate(const RecognitionModelInstaller::Snapshot& snapshot) {
  if (snapshot.State != QStringLiteral("downloading") || snapshot.Extracting || !started_.isValid()) {
    RemainingSeconds.reset();
    return;
  }
  const double seconds = static_cast<double>(started_.elapsed()) / 1000.0;
  if (!samples_.empty() && seconds <= samples_.back().first) return;
  samples_.emplace_back(seconds, snapshot.Fraction());
  if (samples_.size() > kEstimateSamples) samples_.erase(samples_.begin());
  try {
    RemainingSeconds = CoreBridge::DownloadEta(samples_);
  } catch (const CoreRefusedException&) {
    RemainingSeconds.reset();
  }
}

QCoro::Task<bool> RecognitionPreparationWindow::PrepareAsync() {
  if (!pending_) {
    pending_ = std::make_shared<QPromise<bool>>();
    pending_->start();
    answer_ = pending_->future();
    AttemptAsync();
  }
  co_return co_await answer_;
}

QCoro::Task<> RecognitionPreparationWindow::AttemptAsync() {
  Retry.Visible = false;
  Failure.Visible = false;
  samples_.clear();
  started_.start();
  Q_EMIT Rendered();
  QPointer<RecognitionPreparationWindow> self(this);
  bool ready = false;
  try {
    ready = co_await installer_->EnsureTierAsync();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    if (self) Q_EMIT self->Trouble(std::current_exception());
    co_return;
  }
  if (self && ready) self->Finish(true);
}

void RecognitionPreparationWindow::RetryClicked() {
  if (pending_) AttemptAsync();
}

void RecognitionPreparationWindow::CancelClicked() {
  if (installer_) installer_->Cancel();
  Finish(false);
}

void RecognitionPreparationWindow::Closing() {
  if (finished_) return;
  if (installer_) installer_->Cancel();
  Finish(false);
}

void RecognitionPreparationWindow::Finish(bool result) {
  const auto taken = std::exchange(pending_, nullptr);
  finished_ = true;
  open_ = false;
  disconnect(subscription_);
  if (taken && !taken->future().isFinished()) {
    taken->addResult(result);
    taken->finish();
  }
  Retry.Visible = false;
  Q_EMIT Rendered();
}

ModelUpdateWindow::ModelUpdateWindow(const Strings& strings, std::int64_t bytes)
    : Title(strings.get_Item(QStringLiteral("modelUpdate.alert.title"))),
      Message(strings.get_Item(QStringLiteral("modelUpdate.alert.message")).arg(bytes / 1000000)),
      LaterText(strings.get_Item(QStringLiteral("modelUpdate.alert.later"))),
      UpdateText(strings.get_Item(QStringLiteral("modelUpdate.alert.update"))) {
  answer_.start();
  future_ = answer_.future();
}

QCoro::Task<bool> ModelUpdateWindow::AnswerAsync() { co_return co_await future_; }

void ModelUpdateWindow::Complete(bool update) {
  if (answered_) return;
  answered_ = true;
  answer_.addResult(update);
  answer_.finish();
}

void ModelUpdateWindow::UpdateClicked() {
  Complete(true);
  Closing();
}

void ModelUpdateWindow::LaterClicked() { Closing(); }

void ModelUpdateWindow::Closing() {
  open_ = false;
  Complete(false);
}
