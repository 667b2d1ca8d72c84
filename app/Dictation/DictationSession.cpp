/*
 * Turns key events into state changes of one dictation: `Press`, `Release` and `CheckPress` settle
 * the press mode, and `RequestStop` or `CancelPress` ends the run with or without its text. State
 * changes here go through `Move`, which logs them and emits `Changed`. `generation_` is
 * incremented whenever work under way must no longer count, so continuations that started earlier
 * find themselves stale. The methods share unguarded fields and rely on being called on the
 * session's thread.
 */
#include "Dictation/DictationSession.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Speech/DictationRun.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Speech/SherpaRecognizer.h"
#include "Speech/SileroSilenceWatcher.h"

namespace {

// Settings that do not parse give an empty object, so they yield 0.75 just like a missing or
// non-numeric value. The file is read at each call, so a changed setting needs no restart.
double StoredSilenceThreshold() {
  const QJsonObject settings = QJsonDocument::fromJson(DictationSettingsStore().Load().toUtf8()).object();
  return settings.value(QStringLiteral("vadSilenceThresholdSeconds")).toDouble(0.75);
}

}  // namespace

DictationSession::DictationSession(Collaborators collaborators, QObject* parent)
    : QObject(parent), with_(std::move(collaborators)) {
  if (!with_.OpenCapture) throw std::invalid_argument("openCapture");
  if (!with_.Inserter) throw std::invalid_argument("inserter");
  if (!with_.ModelFolder) {
    with_.ModelFolder = [] { return RecognitionModelInstaller().SelectedModel().Folder.value_or(QString()); };
  }
  if (!with_.FinalTextHook) with_.FinalTextHook = [](const QString& text) { return text; };
  if (!with_.AttenuateInput) with_.AttenuateInput = [] { return false; };
  if (!with_.UiPoster) {
    with_.UiPoster = [this](std::function<void()> action) {
      // Queued even when called on the session's own thread: the action runs after the current
      // call has returned, and Qt drops it if the session is gone by then.
      QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    };
  }
  if (!with_.SilenceThreshold) with_.SilenceThreshold = StoredSilenceThreshold;
  if (!with_.WindowCeiling) with_.WindowCeiling = [] { return 4.0; };
  if (!with_.Threads) with_.Threads = [] { return 2; };
  minRecordingDuration_ = CoreBridge::DictationPressConstants().MinRecordingDuration;
  // A stopped run's worker may still finish while the next run records.
  workers_.setMaxThreadCount(8);
}

DictationSession::~DictationSession() {
  // Must come before the waits: it sets the flag that makes the workers leave their loops, without
  // which the wait for them might not end.
  Dispose();
  captureOpenings_.waitForDone();
  workers_.waitForDone();
}

QString DictationSession::NameOf(State state) {
  switch (state) {
    case State::Idle: return QStringLiteral("Idle");
    case State::WarmingUp: return QStringLiteral("WarmingUp");
    case State::Recording: return QStringLiteral("Recording");
    case State::Finishing: return QStringLiteral("Finishing");
  }
  return QString::number(static_cast<int>(state));
}

QString DictationSession::NameOf(PressMode mode) {
  switch (mode) {
    case PressMode::Undecided: return QStringLiteral("Undecided");
    case PressMode::HoldToTalk: return QStringLiteral("HoldToTalk");
    case PressMode::Secretary: return QStringLiteral("Secretary");
  }
  return QString::number(static_cast<int>(mode));
}

std::optional<double> DictationSession::HeldSeconds(std::int64_t time) const {
  if (!pressTime_) return std::nullopt;
  // A time before the press counts as 0; a press at 1000 and a time of 1350 give 0.35.
  return std::max(0.0, static_cast<double>(time - *pressTime_) / 1000.0);
}

void DictationSession::Press(bool translated, const QString& source, std::int64_t time) {
  // A further press ends the tracking, so the release belonging to it decides nothing.
  tracksKey_ = false;
  switch (state_) {
    case State::Idle:
    case State::Finishing: {
      // Hooks of the previous run must not receive this run's text, so the shell has to attach its
      // own after this point.
      TranscriptOnlyFinished = nullptr;
      Review = nullptr;
      SecretaryFinish = nullptr;
      pressMode_ = PressMode::Undecided;
      pressTime_ = time;
      stopPending_ = false;
      Translating = translated;
      Begin();
      // Still Idle means that the run did not start, so there is no mode to settle.
      if (state_ == State::Idle) return;
      tracksKey_ = source == QStringLiteral("hotkey");
      ResolvePressMode(CoreBridge::DictationPressMode(source, std::nullopt, 0, false));
      return;
    }
    case State::WarmingUp:
      RequestStop();
      return;
    case State::Recording:
      if (IsDoublePress(time)) {
        CancelPress();
      } else {
        RequestStop();
      }
      return;
  }
}

void DictationSession::Release(std::int64_t time) {
  if (!tracksKey_ || !pressTime_) return;
  tracksKey_ = false;
  // Read before anything else changes, as both the length of the hold and the time since the
  // press. If the mode settles as anything but a hold, the run goes on after the release.
  const double held = *HeldSeconds(time);
  ResolvePressMode(CoreBridge::DictationPressMode(QStringLiteral("hotkey"), held, held, false));
  if (pressMode_ == PressMode::HoldToTalk) ReleaseHold(time);
}

void DictationSession::ReleaseHold(std::int64_t time) {
  if (pressMode_ != PressMode::HoldToTalk) return;
  const bool running = state_ == State::WarmingUp || state_ == State::Recording;
  if (running && pressTime_ && *HeldSeconds(time) < minRecordingDuration_) {
    CancelPress();  // a hold this short is dropped, not dictated
  } else {
    RequestStop();
  }
}

void DictationSession::CheckPress(std::int64_t time, bool keyHeld) {
  if (!tracksKey_ || !pressTime_) return;
  ResolvePressMode(CoreBridge::DictationPressMode(QStringLiteral("hotkey"), std::nullopt, *HeldSeconds(time), keyHeld));
}

void DictationSession::ResolvePressMode(PressMode mode) {
  if (state_ == State::Idle || state_ == State::Finishing) return;
  // The first decision stands: a mode settled by a poll is not changed by the release that
  // follows.
  if (pressMode_ != PressMode::Undecided || mode == PressMode::Undecided) return;
  pressMode_ = mode;
  // The copy is refreshed before the signal, so that listeners do not find the old mode in it.
  MirrorModes();
  Q_EMIT PressModeChanged(mode);
}

// Counts from the press, not from the start of the recording, so warm-up time is included. With a
// minimum of 0.5 s, a second press after 400 ms cancels and one after 600 ms stops normally.
bool DictationSession::IsDoublePress(std::int64_t time) const {
  return state_ == State::Recording && pressTime_ && *HeldSeconds(time) < minRecordingDuration_;
}

void DictationSession::RequestStop() {
  tracksKey_ = false;
  if (state_ == State::WarmingUp && preparation_) {
    // A stop waits for the model's opening, not for its preparation: that lasts as long as a
    // download or the user takes, and all the early capture hears meanwhile comes after the stop.
    CancelPress();
  } else if (state_ == State::WarmingUp) {
    // Nothing is recording yet, so the stop is only noted.
    stopPending_ = true;
  } else if (state_ == State::Recording) {
    Stop(true);
  }
}

void DictationSession::CancelPress() {
  switch (state_) {
    case State::Idle:
      return;
    case State::WarmingUp:
    case State::Recording:
      // A run that heard nothing is dropped without a usage report.
      if (state_ == State::Recording && (heardSound_ || !Confirmed().isEmpty())) {
        ReportUsageFailure(QStringLiteral("cancelled"), QStringLiteral(""));
      }
      tracksKey_ = false;
      if (preparation_) preparation_->Cancel();
      Stop(false);
      return;
    case State::Finishing: {
      // Until a text awaits delivery there is nothing to call back, and the cancel is ignored.
      if (!pendingDelivery_) return;
      pendingDelivery_ = false;
      if (pending_ && !pending_->Tail.TranscriptOnlyFinished && ReportsUsageOf(pending_->Tail)) {
        ReportUsageFailure(QStringLiteral("cancelled"), pending_->Tail.Options, pending_->Raw);
      }
      pending_.reset();
      // Incremented before the cancellation, so a polish woken by it already finds itself stale
      // and cannot insert its text. `pending_` has to be read before it is reset above.
      ++generation_;
      tailCancellation_->Cancel();
      Move(State::Idle);
      return;
    }
  }
}

// Works without press times, so a second call is never taken for a double press: it stops the
// recording and keeps the text. Unlike `Press`, it leaves `Review` and `TranscriptOnlyFinished` as
// they were set.
void DictationSession::Toggle(bool translate) {
  AppLog::Note(QStringLiteral("нажатие, состояние %1, перевод %2")
                   .arg(NameOf(state_), translate ? QStringLiteral("True") : QStringLiteral("False")));
  switch (state_) {
    case State::WarmingUp:
      RequestStop();
      return;
    case State::Recording:
      Stop(true);
      return;
    case State::Idle:
    case State::Finishing:
      pressMode_ = PressMode::Secretary;
      SecretaryFinish = nullptr;
      Translating = translate;
      Begin();
      return;
  }
}

void DictationSession::Move(State state) {
  if (state == state_) return;
  QString line = QStringLiteral("состояние: %1 → %2").arg(NameOf(state_), NameOf(state));
  if (!Failure.isEmpty()) line += QStringLiteral("   беда: ") + Failure;
  AppLog::Note(line);
  if (state == State::Idle || state == State::Finishing) tracksKey_ = false;
  if (state != State::WarmingUp && state != State::Recording) levelPolling_->store(false);
  state_ = state;
  // Emitted last, so listeners already read the new state.
  Q_EMIT Changed(state);
}

// The message and kind are set before the move, so the log line and the listeners of `Changed` can
// read them. When the session is already Idle, `Move` does nothing and neither happens.
void DictationSession::Fail(const QString& message, const QString& kind) {
  Failure = message;
  failureKind_ = kind;
  Move(State::Idle);
}

void DictationSession::Post(std::function<void()> action) { with_.UiPoster(std::move(action)); }

void DictationSession::Dispose() {
  // The exchange lets only the first call through, so the destructor may follow an explicit
  // shutdown.
  if (disposed_->exchange(true)) return;
  ++generation_;
  tailCancellation_->Cancel();
  DiscardEarlyCapture();
  levelPolling_->store(false);
  if (run_) run_->CloseCapture();
  stopFlag_->CaptureClosed = true;
  run_.reset();
  if (recognizer_) recognizer_->Dispose();
  recognizer_.reset();
  opening_.reset();
}
