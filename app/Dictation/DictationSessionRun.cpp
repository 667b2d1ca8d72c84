// The way of a run from the press to recording: the early capture, the recogniser, the run and
// its worker, and what the session offers while a run lasts.
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#include <thread>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/SystemFailureException.h"
#include "Speech/BufferedCapture.h"
#include "Speech/DictationRun.h"
#include "Speech/InputGain.h"
#include "Speech/SherpaModelFiles.h"
#include "Speech/SherpaRecognizer.h"
#include "Speech/SileroSilenceWatcher.h"
#include "Speech/SpeechSegmenter.h"
#include "Speech/WindowParse.h"
#include "Foundation/Unawaited.h"

namespace {

// The early capture, the silence watcher and the input gain are built on this rate, and sample
// counts are divided by it to give seconds: 48000 buffered samples are logged as 3.0 s.
constexpr std::int32_t kSessionSampleRate = 16000;
constexpr auto kLevelPoll = std::chrono::milliseconds(20);

// A clock at 1234 ms with two decimals gives "1.23".
QString Seconds(const QElapsedTimer& clock, int decimals) {
  return QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', decimals);
}

bool Installed(const QString& folder) { return !folder.isEmpty() && SherpaModelFiles::IsInstalled(folder); }

QString SilenceModelPath() { return ProgramFolder() + QStringLiteral("/silero_vad.onnx"); }

std::shared_ptr<SileroSilenceWatcher> OpenSilenceWatcher(const QString& path, double threshold) {
  auto segmenter = SpeechSegmenter::Open(path, 0.5f, static_cast<float>(threshold), 0.25f, 20.0f, kSessionSampleRate, 60.0f);
  return std::make_shared<SileroSilenceWatcher>(std::move(segmenter), path, kSessionSampleRate);
}

// What the user is told of a microphone that did not open: that there is none, that Windows
// denies it, or that it would not open.
QString MicrophoneFailureKind(const std::exception_ptr& failure) {
  // Rethrowing is how the type behind an exception_ptr is read. A null pointer, from an opening
  // that gave neither a capture nor an exception, skips the throw and ends in the general kind
  // below, as any other exception does.
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const SystemFailureException& system) {
    if (system.Kind() == SystemFailureKind::NotPermitted) return QStringLiteral("microphoneDenied");
    if (system.Kind() == SystemFailureKind::NotAvailable) return QStringLiteral("microphoneMissing");
  } catch (...) {
  }
  return QStringLiteral("microphoneFailed");
}

}  // namespace

QString DictationSession::ModelFolder() const { return with_.ModelFolder(); }

// Clears what the last run left, then starts the microphone and the model side by side, so that
// what is said while the model loads is already in the buffer. Open later takes the capture out of
// earlyCapture_ and passes it to Listen.
void DictationSession::Begin() {
  pendingDelivery_ = false;
  pending_.reset();
  // The new number makes earlier runs stale: their coroutines and posted callbacks compare the
  // generation they took with this one after a wait and drop out when it differs.
  ++generation_;
  heardSound_ = false;
  usage_ = std::make_shared<UsageSession>();
  stopPending_ = false;
  lastTimedOut_ = false;
  Failure = QStringLiteral("");
  failureKind_ = QStringLiteral("");
  insertedCount_.exchange(0);
  Q_EMIT InsertedCountChanged(0);
  // Each run's predicates read their own modes: a run still finishing keeps what it had.
  modes_ = std::make_shared<Modes>();
  Move(State::WarmingUp);

  // Local copies, so that the job on the pool reads no member of the session and reports to this
  // run's usage even after another Begin has replaced usage_.
  const auto open = with_.OpenCapture;
  const auto usage = usage_;
  earlyCapture_ = RunAttempt(&captureOpenings_, [open, usage]() -> std::shared_ptr<SampleCapture> {
    QElapsedTimer clock;
    clock.start();
    auto buffered = std::make_shared<BufferedCapture>(open(), kSessionSampleRate);
    usage->StartRecording();
    AppLog::Note(QStringLiteral("захват открылся за %1 с").arg(Seconds(clock, 2)));
    return buffered;
  });

  // An installed model is opened at once, a missing one is asked of the preparer if there is one,
  // and otherwise the run fails here. A failing run must also give up its early capture, or the
  // microphone would stay open.
  const QString folder = ModelFolder();
  if (Installed(folder)) {
    Unawaited::Run(Open(folder));
  } else if (with_.ModelPreparer) {
    AppLog::Note(QStringLiteral("модели нет на диске — прошу подготовку"));
    preparation_ = std::make_shared<CancellationSource>();
    Unawaited::Run(Prepared(preparation_, generation_));
  } else {
    DiscardEarlyCapture();
    ReportUsageFailure(QStringLiteral("model_load"), QStringLiteral(""));
    Fail(QStringLiteral("модель распознавания не установлена: ") + folder, QStringLiteral("loadFailed"));
  }
}

// Waits for the preparer while the early capture goes on buffering, then either carries on into
// Open or fails the run as cancelled. An exception from the preparer counts as "not ready".
QCoro::Task<void> DictationSession::Prepared(std::shared_ptr<CancellationSource> cancellation, std::int32_t generation) {
  const QPointer<DictationSession> self(this);
  bool ready = false;
  try {
    ready = co_await with_.ModelPreparer(cancellation);
  } catch (...) {
    ready = false;
  }
  // The session may have been destroyed during the wait, so this test comes before any member is
  // read.
  if (!self) co_return;
  // Cleared only while it still holds this preparation's source: a newer Begin may have put its
  // own there, which must remain within reach for cancelling.
  if (preparation_ == cancellation) preparation_.reset();
  if (generation != generation_ || state_ != State::WarmingUp) co_return;
  if (ready) {
    AppLog::Note(QStringLiteral("модель подготовлена — открываю"));
    const QString folder = ModelFolder();
    co_await Open(folder);
    co_return;
  }
  AppLog::Note(QStringLiteral("подготовка не завершилась"));
  DiscardEarlyCapture();
  ReportUsageFailure(QStringLiteral("model_load"), QStringLiteral(""));
  Fail(QStringLiteral("модель распознавания не подготовлена"), QStringLiteral("cancelled"));
}

// Gives all callers one shared opening: a ready future when the recogniser is kept, the pending
// one when the model is already being opened, a new one otherwise. The folder is not compared with
// that of the cached opening, so a change of model or settings takes effect through
// ForgetRecognizer.
DictationSession::RecognizerTask DictationSession::Opening(const QString& folder) {
  if (recognizer_) return QtFuture::makeReadyFuture(Attempt<std::shared_ptr<SherpaRecognizer>>{recognizer_, nullptr});
  // A failed or cancelled opening is dropped so that this call tries again. The order of the tests
  // matters: result() would block on an unfinished future, and a cancelled one may have no result
  // to read.
  if (opening_ && opening_->isFinished() && (opening_->isCanceled() || opening_->result().Failure)) opening_.reset();
  const QString hotTerms = HotTerms ? HotTerms(folder) : QString();
  const std::int32_t threads = with_.Threads();
  if (opening_) return *opening_;  // a warm-up or an earlier run is already opening the model
  usageModelName_ = UsageModelName ? UsageModelName(folder) : QString();
  AppLog::Note(QStringLiteral("модель открывается, потоков %1").arg(threads));
  opening_ = RunAttempt(QThreadPool::globalInstance(), [folder, threads, hotTerms] {
    return std::shared_ptr<SherpaRecognizer>(SherpaRecognizer::Open(folder, threads, hotTerms));
  });
  return *opening_;
}

void DictationSession::KeepRecognizer(std::shared_ptr<SherpaRecognizer> recognizer) {
  // The first recogniser stays. A warm-up and a run that waited for the same opening both arrive
  // here with the same object, and the second call changes nothing.
  if (!recognizer_) recognizer_ = std::move(recognizer);
}

// Waits for the recogniser, then finds the run its microphone and goes on to Listen. The
// generation is taken before the wait, to tell afterwards whether this is still the same run.
QCoro::Task<void> DictationSession::Open(QString folder) {
  const QPointer<DictationSession> self(this);
  const std::int32_t generation = generation_;
  const auto opened = co_await Opening(folder);
  if (!self || generation != generation_) co_return;  // the opening stays cached for the next run
  if (opened.Failure) {
    const QString message = AppLog::Loggable(opened.Failure);
    AppLog::Note(QStringLiteral("модель НЕ открылась: ") + (message.isEmpty() ? QStringLiteral("модель не открылась") : message));
    DiscardEarlyCapture();
    // A run that has already left the warm-up is not failed on top of that; its capture alone is
    // let go.
    if (state_ == State::WarmingUp) {
      ReportUsageFailure(QStringLiteral("model_load"), QStringLiteral(""));
      Fail(message.isEmpty() ? QStringLiteral("модель не открылась") : message, QStringLiteral("loadFailed"));
    }
    co_return;
  }
  AppLog::Note(QStringLiteral("модель открылась"));
  // Kept before the state is tested, so that a model which took long to open serves the next run
  // even when this one was given up meanwhile.
  KeepRecognizer(opened.Value);
  if (state_ != State::WarmingUp) {
    DiscardEarlyCapture();
    co_return;
  }
  CaptureTask capture;
  if (earlyCapture_) {
    // The exchange empties the member along with taking the future, so a later DiscardEarlyCapture
    // finds nothing and cannot stop a capture that now belongs to Listen.
    capture = *std::exchange(earlyCapture_, std::nullopt);
  } else {
    // With no early capture left the microphone opens now, without the buffer around it.
    capture = RunAttempt(&captureOpenings_, with_.OpenCapture);
  }
  co_await Listen(capture, generation);
}

void DictationSession::DiscardEarlyCapture() {
  if (!earlyCapture_) return;
  // The opening may still be under way, so the stop is hung on its end; a failed opening has no
  // value and nothing to stop. The lambda holds nothing of the session and can run after it is
  // gone.
  std::exchange(earlyCapture_, std::nullopt)->then([](const Attempt<std::shared_ptr<SampleCapture>>& opened) {
    if (opened.Value) opened.Value->Stop();
  });
}

// Takes the capture from its opening to StartRecording. Until the run owns it, a way out that
// holds an open capture has to stop it, or the microphone would go on recording for nobody.
QCoro::Task<void> DictationSession::Listen(CaptureTask task, std::int32_t generation) {
  const QPointer<DictationSession> self(this);
  const auto opened = co_await task;
  if (!self || generation != generation_) {
    if (opened.Value) opened.Value->Stop();
    co_return;
  }
  // An opening can also end with neither a failure nor a capture; it is treated as a failed one.
  if (opened.Failure || !opened.Value) {
    const QString message = AppLog::Loggable(opened.Failure);
    AppLog::Note(QStringLiteral("микрофон НЕ открылся: ") + (message.isEmpty() ? QStringLiteral("микрофон не открылся") : message));
    if (state_ == State::WarmingUp) {
      Fail(message.isEmpty() ? QStringLiteral("микрофон не открылся") : message, MicrophoneFailureKind(opened.Failure));
    }
    co_return;
  }
  if (state_ != State::WarmingUp) {
    opened.Value->Stop();
    co_return;
  }
  // The early capture was wrapped in a BufferedCapture by Begin, while one opened late in Open is
  // not wrapped there. With 24000 samples held the log says 1.5 s.
  if (const auto buffered = std::dynamic_pointer_cast<BufferedCapture>(opened.Value)) {
    const auto [samples, overflowed] = buffered->Buffered();
    AppLog::Note(QStringLiteral("захват копил кадры, пока грелась модель: %1 с%2")
                     .arg(QString::number(static_cast<double>(samples) / kSessionSampleRate, 'f', 1),
                          overflowed ? QStringLiteral(" (буфер переполнился)") : QString()));
  }
  // The watcher is opened, or retuned to this run's silence, on the pool and awaited here, so the
  // UI thread never waits for a detector to open.
  if (const std::optional<SilenceTask> silence = SilenceForRun()) {
    const auto tuned = co_await *silence;
    // A failed tuning does not end the run: it goes on with the watcher that Silence() finds, or
    // with none.
    if (tuned.Failure) AppLog::Note(QStringLiteral("порог тишины не сменился: ") + AppLog::Loggable(tuned.Failure));
    // All three are tested again, because during the wait the run may have been stopped, replaced
    // by another, or lost its session.
    if (!self || generation != generation_ || state_ != State::WarmingUp) {
      opened.Value->Stop();
      co_return;
    }
  }
  try {
    StartRecording(opened.Value);
  } catch (const std::exception& error) {
    opened.Value->Stop();
    Fail(AppLog::Loggable(error), QStringLiteral("loadFailed"));
  }
}

void DictationSession::AttachSecretary(std::function<QCoro::Task<QString>(const QString&)> finish,
                                       std::function<void()> aborted) {
  SecretaryFinish = std::move(finish);
  SecretaryAborted = std::move(aborted);
  // Mirrored at once, so that a run under way sees what InsertsAsSecretary() answers now, not at
  // the next start.
  MirrorModes();
}

// Copies the session's modes into the object that the run's predicates share, so that they need
// not reach into the session. An unset LiveDraftWish counts as no.
void DictationSession::MirrorModes() {
  modes_->Secretary = pressMode_ == PressMode::Secretary;
  modes_->InsertsAsSecretary = InsertsAsSecretary();
  modes_->LiveDraft = LiveDraftWish && LiveDraftWish();
}

// Builds the options, starts the run and gives it to a worker. The parse and the mode predicates
// hold their own shared pointers, so the recogniser, usage and modes stay with this run when a
// later Begin replaces the members.
void DictationSession::StartRecording(std::shared_ptr<SampleCapture> capture) {
  usage_->ModelName = usageModelName_;
  MirrorModes();
  const auto recognizer = recognizer_;
  const auto usage = usage_;
  const auto attenuate = with_.AttenuateInput;
  const auto modes = modes_;
  DictationRun::Options options;
  options.Capture = std::move(capture);
  // The window's parse, on the worker.
  options.Parse = [recognizer, usage, attenuate](const std::vector<float>& samples) {
    // Asked anew for each window, so the answer may change in the middle of a run.
    const std::vector<float> heard = attenuate() ? InputGain::Attenuated(samples, kSessionSampleRate) : samples;
    return usage->Recognize([&] { return WindowParse(*recognizer, heard); });
  };
  options.Substitute = with_.FinalTextHook;
  options.SilenceWatcher = Silence();
  options.KeepSessionAudio = [modes] { return !modes->Secretary; };
  options.PauseWhenOvergrown = [modes] { return !modes->Secretary && !modes->LiveDraft; };
  options.WindowSeconds = with_.WindowCeiling();
  options.DraftsWanted = [modes] { return modes->LiveDraft.load(); };
  options.StepOverride = [modes] { return modes->InsertsAsSecretary ? 16000 : 24000; };
  options.SecretaryWanted = [modes] { return modes->InsertsAsSecretary.load(); };
  options.SamplesFed = FedTap;
  options.SamplesCaptured = CapturedTap;
  // The message is made where the failure is reported and the rest is posted. On arrival the
  // session may be gone or in another run, hence the QPointer here and the generation test in
  // CaptureLost.
  options.CaptureFailed = [this, generation = generation_](std::exception_ptr failure) {
    Post([self = QPointer<DictationSession>(this), generation, message = AppLog::Loggable(failure)] {
      if (self) self->CaptureLost(generation, message);
    });
  };
  const auto run = std::make_shared<DictationRun>(std::move(options));
  // Connected before Start, so that the first sound of the run finds its listener.
  WatchMicrophone(run);
  ++runsStarted_;
  run->Start();
  usage_->StartRecording();
  run_ = run;
  // A flag of its own for each run: stopping an earlier one that is still finishing must not reach
  // this one.
  stopFlag_ = std::make_shared<StopFlag>();
  Move(State::Recording);
  // The job gets copies and shared pointers instead of `this`. The pool itself goes by address and
  // must outlive the job, which holds because a QThreadPool waits for its threads when it is
  // destroyed.
  worker_ = RunAttempt(&workers_, [run, flag = stopFlag_, disposed = std::shared_ptr<const std::atomic<bool>>(disposed_),
                                   recognizer, usage, attenuate, commands = VoiceCommands, passes = &workers_] {
    return Work(run, flag, disposed, recognizer, usage, attenuate, commands, passes);
  });
  // A stop asked for during the warm-up had no run to act on; it was left in stopPending_ and is
  // carried out now that the worker exists.
  if (stopPending_) Stop(true);
}

void DictationSession::CaptureLost(std::int32_t generation, const QString& message) {
  if (generation != generation_) return;
  // The capture has looked for its source again and found none: a run left on it would only show
  // "listening" while it hears nothing. What it heard is finished as a stop does.
  AppLog::Note(QStringLiteral("микрофон пропал посреди записи — доделываю услышанное: ") + message);
  // In another state, such as a run already finishing, there is nothing to stop, but the user is
  // still told of the lost microphone below.
  if (state_ == State::Recording) Stop(true);
  Q_EMIT HudMessage(QStringLiteral("subtitle.microphoneDisconnected"));
}

void DictationSession::WatchMicrophone(const std::shared_ptr<DictationRun>& run) {
  const std::int32_t generation = generation_;
  // The meter and the first-sound watch are fed on the pool, so a busy UI thread delays neither.
  levelPolling_->store(false);
  levelPolling_ = std::make_shared<std::atomic<bool>>(true);
  workers_.start([run, polling = levelPolling_] {
    while (polling->load()) {
      run->PollLevels();
      std::this_thread::sleep_for(kLevelPoll);
    }
  });
  // A direct connection runs this lambda on the emitting thread, so it does nothing but post.
  // State and generation are read in the posted part, where a signal from an older run is dropped.
  connect(&run->Monitor(), &DictationMicrophoneMonitor::FirstSound, this, [this, generation] {
    Post([self = QPointer<DictationSession>(this), generation] {
      if (!self || generation != self->generation_ || self->state_ != State::Recording) return;
      self->heardSound_ = true;
      Q_EMIT self->FirstSound();
    });
  }, Qt::DirectConnection);
  connect(&run->Monitor(), &DictationMicrophoneMonitor::Checked, this,
          [this, generation](const CoreBridge::QuietMicVerdict& verdict) {
            Post([self = QPointer<DictationSession>(this), generation, verdict] {
              if (!self || generation != self->generation_ || self->state_ != State::Recording) return;
              Q_EMIT self->MicrophoneChecked(verdict);
            });
          }, Qt::DirectConnection);
}

std::shared_ptr<SileroSilenceWatcher> DictationSession::Silence() {
  const std::lock_guard guard(silenceLock_);
  // One watcher serves successive runs, so what the last one left in it is cleared before it is
  // handed on. The result is null while no watcher is open.
  if (silence_) silence_->Reset();
  return silence_;
}

// Gives Listen a tuning to await, or nothing when the watcher already has the wanted silence or
// the threshold could not be read.
std::optional<DictationSession::SilenceTask> DictationSession::SilenceForRun() {
  // The watcher outlives the runs, but the silence that ends a phrase belongs to the run: the live
  // timing of a meeting or subtitles, the secretary's pause, the dictation's own setting. Whatever
  // an earlier run tuned it to must not carry over.
  double seconds = 0;
  try {
    seconds = with_.SilenceThreshold();
    {
      // The lock has a block of its own because OpenSilenceAhead below takes it too, and a plain
      // mutex cannot be locked twice by one thread.
      const std::lock_guard guard(silenceLock_);
      // Compared as floats, since Retune takes a float: 0.7 as a double differs from 0.7f and
      // would ask for a retune before each run.
      if (silence_ && silence_->MinSilenceSeconds() == static_cast<float>(seconds)) return std::nullopt;
    }
    OpenSilenceAhead();  // without a watcher yet, it opens at this run's silence
  } catch (const std::exception& error) {
    AppLog::Note(QStringLiteral("сторож тишины не открылся: ") + AppLog::Loggable(error));
    return std::nullopt;
  }
  return RunAttempt(&workers_, [this, seconds] { return TuneSilence(seconds); });
}

// Runs on the pool. An opening begun at another silence is put right here: a watcher opened ahead
// at 0.5 s is retuned to 1.2 s when the run wants that.
std::shared_ptr<SileroSilenceWatcher> DictationSession::TuneSilence(double seconds) {
  const std::lock_guard guard(silenceLock_);
  if (!silence_ && !OpenSilence()) return nullptr;
  if (silence_->MinSilenceSeconds() != static_cast<float>(seconds)) RetuneSilence(seconds);
  return silence_;
}

void DictationSession::KeepSilence() {
  const std::lock_guard guard(silenceLock_);
  if (!silence_) OpenSilence();
}

// The caller must hold silenceLock_. A missing model file or a failed opening is logged and
// answered with null, and the run can go on without a watcher.
std::shared_ptr<SileroSilenceWatcher> DictationSession::OpenSilence() {
  const QString path = SilenceModelPath();
  if (!QFileInfo::exists(path)) {
    AppLog::Note(QStringLiteral("сторожа тишины нет: %1 — окно не будет катиться").arg(path));
    return nullptr;
  }
  try {
    if (silenceOpening_) {
      // Waits only for what is left of the opening begun at warm-up.
      const auto opened = std::exchange(silenceOpening_, std::nullopt)->result();
      if (opened.Failure) std::rethrow_exception(opened.Failure);
      silence_ = opened.Value;
    } else {
      silence_ = OpenSilenceWatcher(path, with_.SilenceThreshold());
    }
    AppLog::Note(QStringLiteral("сторож тишины открылся"));
    return silence_;
  } catch (const std::exception& error) {
    AppLog::Note(QStringLiteral("сторож тишины не открылся: ") + AppLog::Loggable(error));
    return nullptr;
  }
}

void DictationSession::OpenSilenceAhead() {
  const std::lock_guard guard(silenceLock_);
  const QString path = SilenceModelPath();
  // With a watcher or an opening already there nothing is begun, so repeated calls do not load the
  // detector twice.
  if (silence_ || silenceOpening_ || !QFileInfo::exists(path)) return;
  const double threshold = with_.SilenceThreshold();
  silenceOpening_ = RunAttempt(QThreadPool::globalInstance(), [path, threshold] { return OpenSilenceWatcher(path, threshold); });
}

double DictationSession::CurrentRms() const { return run_ ? run_->Rms() : 0; }

// Hands out a copy of the future: UnpackAsync awaits it with the lock released, and OpenSilence
// can still take the original.
std::optional<DictationSession::SilenceTask> DictationSession::SilenceOpening() {
  const std::lock_guard guard(silenceLock_);
  return silenceOpening_;
}

void DictationSession::Retune(double seconds) {
  const std::lock_guard guard(silenceLock_);
  if (silence_) RetuneSilence(seconds);
}

// The caller holds silenceLock_ and has made sure that silence_ is set.
void DictationSession::RetuneSilence(double seconds) {
  if (silence_->Retune(static_cast<float>(seconds))) {
    AppLog::Note(QStringLiteral("порог тишины сменён на %1 с").arg(QString::number(seconds, 'f', 2)));
  }
}

void DictationSession::WarmUp() {
  const QString folder = ModelFolder();
  if (!Installed(folder)) return;
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  OpenSilenceAhead();
  // With `this` as context the continuation runs on the session's thread and is not run once the
  // session is destroyed, so it may use members freely.
  Opening(folder).then(this, [this, clock](const Attempt<std::shared_ptr<SherpaRecognizer>>& opened) {
    QString opening = QStringLiteral("не дошли");
    if (opened.Failure) {
      AppLog::Note(QStringLiteral("прогреть модель не вышло: ") + AppLog::Loggable(opened.Failure));
    } else {
      opening = Seconds(*clock, 2) + QStringLiteral(" с");
      AppLog::Note(QStringLiteral("модель прогрета заранее"));
      KeepRecognizer(opened.Value);
      // The watcher may still be opening beside the model: it is waited for on the pool, where a
      // run that has started meanwhile may already be feeding it.
      workers_.start([this] {
        try {
          KeepSilence();
        } catch (const std::exception& failure) {
          AppLog::Note(QStringLiteral("прогреть сторожа не вышло: ") + AppLog::Loggable(failure));
        }
      });
    }
    AppLog::Note(QStringLiteral("прогрев при запуске: модель распознавания — всего %1 с, открытие в память %2")
                     .arg(Seconds(*clock, 2), opening));
  });
}

// Answers true once the recogniser is in memory, even if the silence watcher did not open. Outside
// Idle the watcher is left to the run, which sees to it in SilenceForRun.
QCoro::Task<bool> DictationSession::UnpackAsync() {
  const QPointer<DictationSession> self(this);
  const QString folder = ModelFolder();
  if (!Installed(folder)) co_return false;
  QElapsedTimer clock;
  clock.start();
  const auto opened = co_await Opening(folder);
  if (!self) co_return false;
  if (opened.Failure) {
    AppLog::Note(QStringLiteral("распаковка по просьбе мастера не вышла: ") + AppLog::Loggable(opened.Failure));
    co_return false;
  }
  KeepRecognizer(opened.Value);
  if (state_ == State::Idle) {
    // The watcher's model opens on the pool; taking it afterwards waits for nothing.
    OpenSilenceAhead();
    if (const std::optional<SilenceTask> opening = SilenceOpening()) {
      const SilenceTask pending = *opening;
      co_await pending;
      if (!self) co_return false;
    }
    KeepSilence();  // a run may have started while the watcher opened
  }
  AppLog::Note(QStringLiteral("распаковка по просьбе мастера: %1 с").arg(Seconds(clock, 2)));
  co_return true;
}

// Refused outside Idle, since a run may be parsing with the recogniser that Dispose would close.
// opening_ is cleared along with it, because its result still holds the disposed object and
// Opening would hand that out again.
bool DictationSession::ForgetRecognizer() {
  if (state_ != State::Idle) return false;
  if (recognizer_) recognizer_->Dispose();
  recognizer_.reset();
  opening_.reset();
  AppLog::Note(QStringLiteral("модель забыта — откроется заново с новыми настройками"));
  return true;
}

// Like the other readers here, it gives a neutral value without a run, so it can be asked in any
// state.
QString DictationSession::Live() const { return run_ ? run_->Live() : QStringLiteral(""); }

QString DictationSession::Confirmed() const {
  return run_ ? run_->Window().Published().ConfirmedText() : QStringLiteral("");
}

std::pair<double, double> DictationSession::LastParse() const {
  if (!run_) return {0, 0};
  // Both times are taken from one published view and so belong together; ParseEnd and ParseSound
  // called in turn may read two different views.
  const SlidingWindow::View view = run_->Window().Published();
  return {view.LastStepEndedAt, view.LastAudioHeardAt};
}

std::optional<LiveDraftSnapshot> DictationSession::LiveDraft() const {
  return run_ ? run_->Window().Published().LatestDraft : std::nullopt;
}

QString DictationSession::SecretaryText() const {
  return run_ ? run_->Window().Published().SecretaryText : QStringLiteral("");
}

// Without a run the answer is -1, as 0 would read as the very first sample.
std::int64_t DictationSession::TakeFreshStart() { return run_ ? run_->Window().TakeFirstConfirmedSample() : -1; }

std::int64_t DictationSession::ReceivedSamples() const { return run_ ? run_->Received() : 0; }

bool DictationSession::ReplaceCapture(std::shared_ptr<SampleCapture> capture) {
  return run_ && run_->ReplaceCapture(std::move(capture));
}

std::int64_t DictationSession::HeardEnd() const { return run_ ? run_->Window().Published().ConfirmedEndSample : 0; }

double DictationSession::ParseEnd() const { return run_ ? run_->Window().Published().LastStepEndedAt : 0; }

double DictationSession::ParseSound() const { return run_ ? run_->Window().Published().LastAudioHeardAt : 0; }

// The nine values of the first arg call fill %1 to %9 and the three of the second fill %10 to %12,
// so a new value must keep both the order and this split.
QString DictationSession::StatusLine(DictationRun& run, int seconds) {
  const SlidingWindow::View view = run.Window().Published();
  // The log never holds dictated text: what is heard is told by its length.
  return QStringLiteral("идёт %1 с: громкость %2, в окне %3 с звука, услышано %4 отсчётов, ждёт разбора %5, подрезок %6, "
                        "отказов %7+%8, принудительно %9, последнее решение %10%11, слышно символов: %12")
      .arg(QString::number(seconds), QString::number(run.Rms(), 'f', 3), QString::number(view.SecondsBuffered, 'f', 1),
           QString::number(run.Received()), QString::number(run.Queued()), QString::number(view.Rolls),
           QString::number(view.NotEnoughConfirmedRefusals), QString::number(view.NoSilenceBoundaryRefusals),
           QString::number(view.ForcedCuts))
      .arg(view.Reason.value_or(QString()),
           view.SkippedWhileOvergrown ? QStringLiteral(" (разбор на паузе — окно переросло)") : QString(),
           QString::number(view.Text().size()));
}
