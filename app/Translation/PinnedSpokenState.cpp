#include "Translation/PinnedSpokenState.h"

#include <QCoro/QCoroFuture>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QTimer>

#include <utility>

PinnedSpokenState::PinnedSpokenState(Translator translator) : translator_(std::move(translator)) {}

void PinnedSpokenState::Open(const std::optional<QString>& spoken) {
  Cancel();
  SetPending(false);
  spoken_ = spoken.value_or(QString());
  followsBack_ = !spoken.has_value();
  Q_EMIT SpokenChanged(spoken);
}

void PinnedSpokenState::Close() {
  Cancel();
  SetPending(false);
  spoken_.clear();
  followsBack_ = false;
}

QCoro::Task<> PinnedSpokenState::SpokenEdited(QString text, QString from, QString to, std::chrono::milliseconds delay) {
  QPointer<PinnedSpokenState> self(this);
  Cancel();
  followsBack_ = false;
  spoken_ = text;
  if (text.trimmed().isEmpty()) {
    SetPending(false);
    co_return;
  }
  const std::uint64_t generation = generation_;
  translationRun_ = std::make_shared<CancellationSource>();
  const CancellationToken token = translationRun_->Token();
  SetPending(true);

  std::optional<QString> translation;
  try {
    // Typing is translated only once it pauses.
    const bool paused = co_await Pause(delay, token);
    if (paused && self) translation = co_await translator_(text, to, from);
  } catch (const std::exception&) {
    // A failed translation changes no text; it is told below.
  }
  // A run still current was neither cancelled nor superseded: no translation means it failed.
  if (!self || generation_ != generation) co_return;
  if (translation) {
    Q_EMIT TranslationChanged(*translation);
  } else {
    untranslated_ = true;
    Q_EMIT TranslationFailed();
  }
  if (generation_ == generation) SetPending(false);
}

void PinnedSpokenState::TranslationEdited() {
  if (translationRun_) translationRun_->Cancel();
  SetPending(false);
  untranslated_ = false;
  ++generation_;
  if (!spoken_.isEmpty()) followsBack_ = false;
}

void PinnedSpokenState::BackTranslationSettled(const QString& text) {
  if (!followsBack_) return;
  if (failureWait_) failureWait_->Cancel();
  spoken_ = text;
  Q_EMIT SpokenChanged(text);
}

QCoro::Task<> PinnedSpokenState::BackTranslationFailed(std::chrono::milliseconds delay) {
  QPointer<PinnedSpokenState> self(this);
  if (!followsBack_ || !spoken_.isEmpty()) co_return;
  Q_EMIT CannotTranslate();
  if (failureWait_) failureWait_->Cancel();
  failureWait_ = std::make_shared<CancellationSource>();
  const std::uint64_t generation = generation_;
  co_await Pause(delay, failureWait_->Token());
  if (self && generation_ == generation && followsBack_ && spoken_.isEmpty()) Q_EMIT SpokenChanged(QString());
}

// Every caller starts the own text anew, so an earlier failure to translate it no longer holds.
void PinnedSpokenState::Cancel() {
  for (auto* source : {&translationRun_, &failureWait_}) {
    if (*source) (*source)->Cancel();
    source->reset();
  }
  untranslated_ = false;
  ++generation_;
}

void PinnedSpokenState::SetPending(bool pending) {
  if (pending_ == pending) return;
  pending_ = pending;
  Q_EMIT TranslationPending(pending);
}

QCoro::Task<bool> PinnedSpokenState::Pause(std::chrono::milliseconds delay, CancellationToken token) {
  // The timer ends the wait through a promise: awaiting its signal directly hands the signal's
  // private tag on as a null reference.
  QPromise<void> done;
  done.start();
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&done] { done.finish(); });
  timer.start(delay);
  // A cancellation ends the wait at the next turn of the event loop.
  const auto registration = token.Register([&timer] { timer.start(0); });
  QFuture<void> finished = done.future();
  co_await finished;
  co_return !token.IsCancellationRequested();
}
