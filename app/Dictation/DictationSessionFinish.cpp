// The stop of a run: the speech tail, the worker's final recognition (the window's text or a whole
// pass), and the polish within the core's budget.
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QtCore/QFutureWatcher>

#include <chrono>
#include <thread>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Speech/LiveDraftLog.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Speech/CaptureTailFrames.h"
#include "Speech/DictationRun.h"
#include "Speech/DictationWholePass.h"
#include "Speech/InputGain.h"
#include "Speech/SherpaRecognizer.h"
#include "Foundation/Unawaited.h"

namespace {

constexpr std::int32_t kFinishSampleRate = 16000;
constexpr int kWorkerRoundMs = 30;
constexpr int kStatusEverySeconds = 5;
constexpr int kBudgetStepMs = 100;
// Used by TailBudgetSeconds when the core's calculation throws, so that the polish still has a
// limit.
constexpr double kBudgetFallbackSeconds = 15;

QString FinishSeconds(const QElapsedTimer& clock, int decimals) {
  return QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', decimals);
}

// The run being polished on this thread; what the shell's translation and restyle ask about.
thread_local const TailOwnership* polishing = nullptr;

// The whole recording recognised once more when the core's plan says so; none keeps the window's text.
std::optional<QString> WholePassInsteadOfWindow(DictationRun& run, const std::shared_ptr<SherpaRecognizer>& recognizer,
                                                const std::shared_ptr<UsageSession>& usage,
                                                const std::function<bool()>& attenuate, QThreadPool* passes) {
  if (!recognizer) return std::nullopt;
  // The audio is moved into a shared vector below because the recognition may run in pool tasks
  // that need it alive.
  auto [audio, overflowed] = run.TakeSessionAudio();
  QElapsedTimer clock;
  clock.start();
  const SlidingWindow::View view = run.Window().Published();
  // The measured parse cost per second of audio, with 15% added and a floor of 0.12. A measured
  // 0.2 gives 0.23; a measured 0.05 gives 0.0575 and is raised to 0.12, as is a missing
  // measurement.
  const double speed = std::max(0.12, view.RecentParseSecondsPerAudioSecond.value_or(0) * 1.15);
  const auto samples = std::make_shared<const std::vector<float>>(std::move(audio));
  const DictationWholePass::Recognize recognize = [recognizer, usage, attenuate](const std::vector<float>& all) {
    // Attenuation is asked for when the recognition runs, not when the pass is set up.
    const std::vector<float> heard = attenuate() ? InputGain::Attenuated(all, kFinishSampleRate) : all;
    return usage->Recognize(
        [&] { return recognizer->Recognize(heard.data(), static_cast<std::int32_t>(heard.size()), kFinishSampleRate); });
  };
  const QString joined = view.Text();
  // The default answer is the joined text, so an exception in the pass leaves it in place and the
  // function returns none, which sends Work back to the window's own text.
  std::pair<QString, QString> answer{joined, QStringLiteral("joined")};
  // A task that throws is caught inside a task of ours: waiting on it would never return.
  QCoro::waitFor([&]() -> QCoro::Task<void> {
    try {
      answer = co_await DictationWholePass::StopText(joined, samples, overflowed, recognize, speed, std::nullopt, passes, {});
    } catch (const std::exception& error) {
      AppLog::Note(QStringLiteral("целый проход не вышел: ") + AppLog::Loggable(error));
    }
  }());
  const bool whole = answer.second == QStringLiteral("whole");
  AppLog::Note(QStringLiteral("целый проход: %1 с звука за %2 с, взят %3%4")
                   .arg(QString::number(static_cast<double>(samples->size()) / kFinishSampleRate, 'f', 1),
                        QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 1),
                        whole ? QStringLiteral("целый (вместо итогового разбора окна)") : QStringLiteral("склейка"),
                        overflowed ? QStringLiteral(" (переполнение)") : QString()));
  if (!whole) return std::nullopt;
  return answer.first;
}

// Chooses between the joined text and the window's final parse, which is present only when the
// window published one. The core makes the choice; any source other than "whole" is logged as an
// empty parse with the joined text kept.
QString UncutWindowOrJoined(DictationRun& run, const QString& joined) {
  const auto uncut = run.Window().Published().UncutText;
  if (!uncut) return joined;
  const auto [picked, source] = CoreBridge::WholePassPick(joined, *uncut);
  const bool whole = source == QStringLiteral("whole");
  AppLog::Note(QStringLiteral("целый проход: окно не резалось — взят его итоговый разбор, ") +
               (whole ? (picked == joined ? QStringLiteral("он же склейка") : QStringLiteral("он отличается от склейки"))
                      : QStringLiteral("он пуст, осталась склейка")));
  return picked;
}

QString WithVoiceCommands(const QString& text, bool allowed, const std::function<QString(const QString&)>& commands) {
  if (!allowed || text.isEmpty() || !commands) return text;
  const QString result = commands(text);
  if (result != text) {
    AppLog::Note(QStringLiteral("голосовые команды: %1 → %2 символов").arg(text.size()).arg(result.size()));
  }
  return result;
}

// The live draft's counters of the run, and its failed publications, once the capture has closed.
void NoteLiveDraftCounters(DictationRun& run) {
  if (const LiveDraftModel* draft = run.Window().DraftStatistics()) AppLog::Note(LiveDraftLog::Counters(*draft));
  const SlidingWindow::View view = run.Window().Published();
  if (view.DraftPublishFailures > 0) {
    AppLog::Note(LiveDraftLog::PublishFailed(view.DraftPublishFailures, view.DraftPublishFailure));
  }
}

}  // namespace

// Blocks its thread from the recording until the final text, so it must not run on the thread that
// serves the session. It works on shared pointers and copies and learns of the stop through the
// StopFlag, which Stop and StopCaptureAfterTail write.
DictationSession::WorkerResult DictationSession::Work(std::shared_ptr<DictationRun> run, std::shared_ptr<StopFlag> flag,
                                                      std::shared_ptr<const std::atomic<bool>> disposed,
                                                      std::shared_ptr<SherpaRecognizer> recognizer,
                                                      std::shared_ptr<UsageSession> usage,
                                                      std::function<bool()> attenuate,
                                                      std::function<QString(const QString&)> voiceCommands,
                                                      QThreadPool* passes) {
  // The capture is closed on every way out, a failure included.
  struct Closer {
    DictationRun& run;
    ~Closer() { run.CloseCapture(); }
  } closer{*run};
  QElapsedTimer clock;
  clock.start();
  int nextStatus = kStatusEverySeconds;
  bool fuseNoted = false;
  while (!flag->CaptureClosed && !*disposed) {
    // After a stop request the pumping ends but the loop keeps parsing drafts until the capture is
    // closed. DrainForStop below deals with what remains.
    if (!flag->StopRequested) run->Pump();
    run->Window().ParseDraft(run->Queued() == 0, flag->StopRequested || flag->CaptureClosed);
    const LiveDraftModel* draft = run->Window().DraftStatistics();
    // The flag keeps the fuse from being logged again every round while it stays set.
    if (!fuseNoted && draft && draft->Fuse()) {
      AppLog::Note(LiveDraftLog::Fuse(*draft));
      fuseNoted = true;
    }
    // The threshold moves by five seconds per note. If one round lasts until 12 s, the notes for 5
    // and 10 come in successive rounds, and the next waits for 15 s.
    if (clock.elapsed() >= nextStatus * 1000LL) {
      AppLog::Note(StatusLine(*run, nextStatus));
      nextStatus += kStatusEverySeconds;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kWorkerRoundMs));
  }

  NoteLiveDraftCounters(*run);
  // Read after the loop, not on the stop request: Stop raises StopRequested before it writes the
  // mode, but writes the mode before the capture is marked closed.
  const auto mode = static_cast<PressMode>(flag->Mode.load());
  QElapsedTimer finishing;
  finishing.start();
  WorkerResult result;
  // Called once the text is settled, by the whole pass or by Finish, so that both roads report the
  // positions that Finished copies into the session.
  const auto keepPositions = [&] {
    result.FreshStart = run->Window().TakeFirstConfirmedSample();
    result.ConfirmedEnd = run->Window().Published().ConfirmedEndSample;
  };
  std::optional<QString> text;
  if (mode == PressMode::HoldToTalk) {
    run->DrainForStop();
    // The second pass is considered only when the window's start has moved off the beginning of
    // the recording. With a start of 0 the window's own final parse below is used.
    if (run->Window().Published().WindowStart > 0) {
      text = WholePassInsteadOfWindow(*run, recognizer, usage, attenuate, passes);
      if (text) keepPositions();
    }
  }
  // Reached by the other modes, by a window that never moved, and by a whole pass that failed or
  // was not chosen.
  if (!text) {
    run->DrainForStop();
    text = run->Window().Finish();
    AppLog::Note(QStringLiteral("FinishRaw занял %1 с").arg(FinishSeconds(finishing, 2)));
    keepPositions();
    // An empty text ends the other modes here. Hold-to-talk goes on, because the uncut parse
    // chosen below may still contain words.
    if (text->isEmpty() && mode != PressMode::HoldToTalk) return result;
    if (mode == PressMode::Secretary) {
      const SlidingWindow::View view = run->Window().Published();
      if (view.PausesWithRelease > 0 || view.PauseRuleFailures > 0) {
        AppLog::Note(QStringLiteral("секретарь: по паузе отдано %1 слов за %2 раз, правило потом услышало иначе %3, "
                                    "отказов правила %4")
                         .arg(view.ReleasedNowTotal)
                         .arg(view.PausesWithRelease)
                         .arg(view.RevisionsTotal)
                         .arg(view.PauseRuleFailures));
      }
      // A secretary run returns the window's SecretaryText, not the result of Finish, and skips
      // both Polish and the voice commands.
      result.Text = view.SecretaryText;
      return result;
    }
    if (mode == PressMode::HoldToTalk) text = UncutWindowOrJoined(*run, *text);
  }
  // The voice commands see the text after Polish, and only if Stop allowed them for this run.
  result.Text = WithVoiceCommands(run->Polish(*text), flag->VoiceCommands, voiceCommands);
  return result;
}

TailOwnership DictationSession::CaptureTailOwnership() {
  // The new source must exist before CurrentContext copies it; in the other order the tail would
  // hold the previous run's source, and cancelling one would affect the other.
  tailCancellation_ = std::make_shared<CancellationSource>();
  TailOwnership tail = CurrentContext();
  tail.Finishing.emplace();
  tail.Finishing->start();
  tail.Options = UsageOptionsFunction ? UsageOptionsFunction() : std::nullopt;
  if (SecretaryFinish) tail.SecretaryAborted = SecretaryAborted;
  return tail;
}

void DictationSession::Stop(bool withTail) {
  // Taking the run out of the member means a later Stop cannot close it a second time. With no run
  // there is only an early capture to discard.
  const std::shared_ptr<DictationRun> run = std::exchange(run_, nullptr);
  if (!run) {
    DiscardEarlyCapture();
    Move(State::Idle);
    return;
  }
  TailOwnership tail = CaptureTailOwnership();
  // Kept for KeepHeardAtExit while the final recognition is under way; Finished clears it.
  if (withTail) heardAtStop_ = run->Window().Published().Text();
  stopFlag_->StopRequested = true;
  stopFlag_->Mode = static_cast<std::int32_t>(pressMode_);
  // Voice commands are off for secretary runs and whenever a review is set. This and the mode are
  // stored before CaptureClosed, because the worker reads them as soon as it leaves its loop.
  stopFlag_->VoiceCommands = pressMode_ != PressMode::Secretary && !Review;
  Move(State::Finishing);
  // A capture that is gone has no tail left to wait for.
  if (withTail && pressMode_ == PressMode::HoldToTalk && !run->CaptureGone()) {
    Unawaited::Run(StopCaptureAfterTail(run, stopFlag_));
  } else {
    run->CloseCapture();
    stopFlag_->CaptureClosed = true;
  }
  // With no worker, a ready future holding an empty text and no failure lets Finished follow its
  // usual path to Idle.
  auto worker = worker_ ? *std::exchange(worker_, std::nullopt)
                        : QtFuture::makeReadyFuture(Attempt<WorkerResult>{{QStringLiteral("")}, nullptr});
  Unawaited::Run(Finished(worker, withTail, std::move(tail)));
}

// Waits out the last words after the key is released, then closes the capture. It uses no session
// members and holds the run and the flag itself, so it can finish after the session is gone. An
// error while waiting is logged and the capture is closed all the same.
QCoro::Task<void> DictationSession::StopCaptureAfterTail(std::shared_ptr<DictationRun> run, std::shared_ptr<StopFlag> flag) {
  QElapsedTimer clock;
  clock.start();
  try {
    // Named: GCC 12 destroys a lambda converted to a std::function inside a co_await twice, which
    // here released the run once too often.
    const std::function<bool()> speaking = [run] { return run->TailSpeaking(); };
    co_await CaptureTailFrames::WaitAsync(speaking);
  } catch (const std::exception& error) {
    AppLog::Note(QStringLiteral("хвост захвата: ") + AppLog::Loggable(error));
  }
  AppLog::Note(QStringLiteral("хвост захвата: ждали %1 с").arg(FinishSeconds(clock, 2)));
  // Raised before CloseCapture so that the worker can begin the final recognition without waiting
  // for the device to close.
  flag->CaptureClosed = true;
  QElapsedTimer closing;
  closing.start();
  run->CloseCapture();
  AppLog::Note(QStringLiteral("захват закрылся за %1 с").arg(FinishSeconds(closing, 2)));
}

// Receives the worker's result and routes it: to the transcript, to the secretary's finish, or to
// polish and delivery. Checks against the generation keep an overtaken run from changing the state
// of the newer one.
QCoro::Task<void> DictationSession::Finished(QFuture<Attempt<WorkerResult>> worker, bool withTail, TailOwnership tail) {
  const QPointer<DictationSession> self(this);
  const Attempt<WorkerResult> finished = co_await worker;
  if (!self) co_return;
  // An overtaken run must not clear this, since the value would by then belong to the newer stop.
  if (tail.Generation == generation_) heardAtStop_.reset();
  // A stop without a tail discards the recognised text and tells the secretary that its run was
  // aborted.
  if (!withTail) {
    if (tail.SecretaryAborted) tail.SecretaryAborted();
    if (tail.Generation == generation_) Move(State::Idle);
    co_return;
  }
  const QString& text = finished.Value.Text;
  AppLog::Note(QStringLiteral("разбор кончился: сорвался=%1, длина=%2")
                   .arg(finished.Failure ? QStringLiteral("True") : QStringLiteral("False"))
                   .arg(finished.Failure ? -1 : text.size()));
  if (finished.Failure) {
    if (tail.SecretaryAborted) tail.SecretaryAborted();
    if (tail.Usage->RecognitionFailed && !tail.TranscriptOnlyFinished && ReportsUsageOf(tail)) {
      ReportUsageFailure(QStringLiteral("model_load"), tail.Options, QStringLiteral(""));
    }
    const QString message = AppLog::Loggable(finished.Failure);
    if (tail.Generation == generation_) {
      Fail(message.isEmpty() ? QStringLiteral("разбор не удался") : message, QStringLiteral("loadFailed"));
    } else {
      AppLog::Note(QStringLiteral("хвост прошлой записи не разобрался, но её уже сменила следующая: ") + message);
    }
    co_return;
  }
  freshStartAtStop_ = finished.Value.FreshStart;
  confirmedEndAtStop_ = finished.Value.ConfirmedEnd;
  // The order matters: a transcript-only run goes to its callback even in secretary mode and even
  // with an empty text, and is never polished or inserted here.
  if (tail.TranscriptOnlyFinished) {
    AppLog::Note(QStringLiteral("разбор ушёл в ленту, не во вставку: символов %1").arg(text.size()));
    tail.TranscriptOnlyFinished(text);
  } else if (tail.Mode == PressMode::Secretary && tail.SecretaryFinish) {
    co_await FinishSecretary(text, std::move(tail));
    co_return;
  } else if (!text.trimmed().isEmpty()) {
    if (tail.Generation == generation_) {
      pendingDelivery_ = true;
      // The raw text is stored so that KeepHeardAtExit can save it if the program closes during
      // the polish. The tail is copied here and moved into the call only afterwards.
      pending_ = Pending{text, tail};
    }
    co_await PolishAndDeliver(text, std::move(tail));
    co_return;
  } else if (ReportsUsageOf(tail)) {
    ReportUsageFailure(tail.Usage->RecognitionFailed ? QStringLiteral("model_load") : QStringLiteral("no_speech"),
                       tail.Options, QStringLiteral(""));
  }
  // Reached by transcript-only runs and by empty texts; the other roads move to Idle themselves.
  if (tail.Generation == generation_) Move(State::Idle);
}

// Polishes on the global thread pool while this coroutine watches the time budget. A polish that
// is late is replaced by the raw text; a cancelled tail delivers nothing.
QCoro::Task<void> DictationSession::PolishAndDeliver(QString raw, TailOwnership tail) {
  const QPointer<DictationSession> self(this);
  const auto polishTask = RunAttempt(QThreadPool::globalInstance(), [raw, tail, terms = TermsImprover,
                                                                    translate = with_.Translate,
                                                                    restyle = with_.Restyle] {
    // Points to the tail captured by this task, so the helpers at the end of the file answer for
    // this run even after a new recording starts. The guard clears it on exceptions too, because
    // pool threads are reused and would otherwise keep a dangling pointer.
    polishing = &tail;
    struct Leave {
      ~Leave() { polishing = nullptr; }
    } leave;
    QString text = raw;
    if (terms) {
      // The steps build on each other: terms first, then the translation of the corrected text,
      // then the restyle of whatever the translation returned.
      text = terms(raw);
      if (text != raw) AppLog::Note(QStringLiteral("термины подставлены: %1 → %2 символов").arg(raw.size()).arg(text.size()));
    }
    Polished polished{text, QStringLiteral(""), false};
    if (tail.Translating && translate) {
      auto [translated, failure] = translate(text);
      if (!failure.isEmpty()) {
        AppLog::Note(QStringLiteral("перевода не вышло: ") + failure);
      } else {
        AppLog::Note(QStringLiteral("переведено: %1 → %2 символов").arg(text.size()).arg(translated.size()));
      }
      polished.Translated = failure.isEmpty() && !translated.trimmed().isEmpty();
      // What translate returns becomes the text even when it also reports a failure, so the
      // callback decides what is delivered in that case.
      polished.Text = std::move(translated);
      polished.TranslationFailure = std::move(failure);
    }
    if (restyle) polished.Text = restyle(polished.Text);
    return polished;
  });
  const double budget = TailBudgetSeconds(raw);

  // The budget is polled in steps of at most 100 ms, so a late polish is replaced soon after it.
  QFutureWatcher<Attempt<Polished>> watcher;
  watcher.setFuture(polishTask);
  const CancellationToken cancellation = tail.Cancellation->Token();
  double remaining = budget;
  QElapsedTimer step;
  while (!polishTask.isFinished() && remaining > 0 && !cancellation.IsCancellationRequested()) {
    step.start();
    // The wait is the smaller of 100 ms and the time left, plus 1 ms: 15 s left gives 101, 0.04 s
    // gives 41. The extra millisecond keeps the cast from producing a zero wait when less than 1
    // ms is left.
    const auto wait = std::chrono::milliseconds(static_cast<int>(std::min<double>(kBudgetStepMs, remaining * 1000) + 1));
    co_await qCoro(&watcher, &QFutureWatcherBase::finished, wait);
    // The time that actually passed is subtracted, so a delayed wake-up also uses up the budget.
    remaining -= static_cast<double>(step.elapsed()) / 1000.0;
  }
  // A polish that finished during the last step still counts as in time, even if the budget has
  // just run out.
  const bool inTime = polishTask.isFinished() && !cancellation.IsCancellationRequested();
  if (!self || cancellation.IsCancellationRequested()) co_return;
  if (tail.Generation == generation_) {
    pendingDelivery_ = false;
    pending_.reset();
  }
  if (!inTime) {
    AppLog::Note(QStringLiteral("хвост превысил бюджет %1 с — вставляю распознанное как есть").arg(QString::number(budget, 'f', 0)));
    if (tail.Generation == generation_) Q_EMIT HudMessage(QStringLiteral("hud.tailTimedOut"));
    // Signals the polish still running that its result is no longer wanted; it sees this through
    // TailCancellation. The cancellation test above has already passed, so the raw text is still
    // delivered.
    tail.Cancellation->Cancel();
    Deliver(Attempt<Polished>{Polished{raw, QStringLiteral(""), false}, nullptr}, raw, tail, true);
    co_return;
  }
  // The attempt may hold an exception instead of a text; Deliver handles both.
  Deliver(polishTask.result(), raw, tail, false);
}

QCoro::Task<void> DictationSession::FinishSecretary(QString text, TailOwnership tail) {
  const QPointer<DictationSession> self(this);
  try {
    // What the run put into the field, after its clean-up and translation, is what is kept; a
    // run whose pieces all went nowhere (a password field) leaves the paste-last action as it was.
    // Not a co_await inside a conditional expression: GCC 12 destroys its temporaries twice.
    QString inserted = text;
    if (tail.SecretaryFinish) inserted = co_await tail.SecretaryFinish(text);
    if (!self) co_return;
    if (!inserted.trimmed().isEmpty()) lastInserted_ = inserted;
    if (!text.trimmed().isEmpty() && with_.Remember) with_.Remember(inserted);
  } catch (const std::exception& error) {
    if (!self) co_return;
    Failure = AppLog::Loggable(error);
  }
  // Reached after a failure as well, so an error in the secretary's finish does not leave the
  // session in Finishing.
  if (tail.Generation == generation_) Move(State::Idle);
}

// Saves the best text available when the program exits. While recording it is the window's
// published text, during the polish the raw recognition, and between the stop and the recognition
// the text heard at the stop. Secretary and transcript-only runs are left out.
void DictationSession::KeepHeardAtExit() {
  if (InsertsAsSecretary() || TranscriptOnlyFinished) return;
  QString heard;
  if (state_ == State::Recording && run_) {
    heard = run_->Window().Published().Text();
  } else if (pending_) {
    heard = pending_->Raw;
  } else if (heardAtStop_) {
    heard = *heardAtStop_;
  }
  Keep(heard);
}

void DictationSession::Keep(const QString& text) {
  // A blank text must not replace what paste-last already holds.
  if (text.trimmed().isEmpty()) return;
  lastInserted_ = text;
  if (with_.Remember) with_.Remember(text);
}

double DictationSession::TailBudgetSeconds(const QString& text) const {
  try {
    return CoreBridge::DictationTailBudgetSeconds(text, TailGroups ? std::optional(TailGroups(text)) : std::nullopt);
  } catch (const std::exception& error) {
    AppLog::Note(QStringLiteral("бюджет хвоста не посчитался: ") + AppLog::Loggable(error));
    return kBudgetFallbackSeconds;
  }
}

// On a polishing thread this gives the token of the run being polished; on any other thread, that
// of the latest tail.
CancellationToken DictationSession::TailCancellation() const {
  return polishing ? polishing->Cancellation->Token() : tailCancellation_->Token();
}

// None outside a polish, so a caller can tell that no run's captured options apply.
std::optional<UsageOptions> DictationSession::PolishingOptions() {
  return polishing ? polishing->Options : std::nullopt;
}

std::optional<bool> DictationSession::PolishingTranslation() {
  return polishing ? std::optional(polishing->Translating) : std::nullopt;
}

// The work is timed in the usage of the run being polished. Outside a polish it still runs, but is
// not measured.
QString DictationSession::MeasureTranslation(const std::function<QString()>& work) {
  return polishing ? polishing->Usage->Translate(work) : work();
}

QString DictationSession::MeasureStyle(const std::function<QString()>& work) {
  return polishing ? polishing->Usage->Style(work) : work();
}
