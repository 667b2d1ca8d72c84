#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "Dictation/DictationRecords.h"
#include "Dictation/PoolAttempt.h"
#include "Dictation/StopFlag.h"
#include "Dictation/TailOwnership.h"
#include "Foundation/Cancellation.h"
#include "Speech/LiveDraftSnapshot.h"
#include "Foundation/CoreBridge/DictationAudio.h"
#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Windows/AudioSource.h"
#include "Windows/InstantTargetMemory.h"
#include "Windows/TextInsertion.h"

class BufferedCapture;
class DictationRun;
class SherpaRecognizer;
class SileroSilenceWatcher;
class WindowsTextInserter;

// Carries one dictation at a time from the key press to the text inserted into the field that had
// the focus: it opens the microphone at once so that nothing said during the warm-up is lost,
// opens the recogniser (or has a missing model prepared), feeds the recognition run, waits for the
// speech tail, polishes the text within the core's budget and inserts it. Meetings and subtitles
// take the final text instead of an insertion; a voice prompt reviews it.
//
// Every operation runs on the thread the session lives on (the UI thread). Opening, capturing,
// recognising and polishing run on pool threads; each continuation comes back to the UI thread
// and first compares the generation it started under with `Generation`: a stale one never moves
// the state.
class DictationSession : public QObject {
  Q_OBJECT

 public:
  enum class State { Idle = 0, WarmingUp = 1, Recording = 2, Finishing = 3 };
  using PressMode = CoreBridge::PressMode;

  // What the session works with. `OpenCapture` and `Inserter` are required; every other member
  // left empty takes its default.
  struct Collaborators {
    // A new capture of the dictation microphone (16 kHz mono).
    std::function<std::shared_ptr<SampleCapture>()> OpenCapture;
    // Must outlive the session.
    WindowsTextInserter* Inserter = nullptr;
    // Default: the folder of the selected recognition model.
    std::function<QString()> ModelFolder;
    // Applied to the run's final text; default: the text as it is.
    std::function<QString(const QString&)> FinalTextHook;
    // Default: false.
    std::function<bool()> AttenuateInput;
    // Runs an action on the UI thread; default: a queued call on the session's thread.
    std::function<void(std::function<void()>)> UiPoster;
    // Seconds; default: "vadSilenceThresholdSeconds" of the dictation settings, 0.75 when absent.
    std::function<double()> SilenceThreshold;
    // Seconds; default: 4.
    std::function<double()> WindowCeiling;
    // The translated text and the failure text (empty when it translated).
    std::function<std::pair<QString, QString>(const QString&)> Translate;
    // Adds a text to the history of dictations.
    std::function<void(const QString&)> Remember;
    std::function<QString(const QString&)> Restyle;
    // Prepares a missing model; true when it is ready.
    std::function<QCoro::Task<bool>(std::shared_ptr<CancellationSource>)> ModelPreparer;
    // Default: 2.
    std::function<std::int32_t()> Threads;
  };

  // The shell's answer to a finished insertion.
  using CompletionSink = std::function<void(const CoreBridge::InsertionFeedback&)>;
  using AudioTap = std::function<void(const std::vector<float>&)>;

  // A missing `OpenCapture` or `Inserter` throws std::invalid_argument naming "openCapture" or
  // "inserter".
  explicit DictationSession(Collaborators collaborators, QObject* parent = nullptr);
  ~DictationSession() override;

  // Presses, releases and polls of the dictation key; times are milliseconds of the tick clock.
  // A source other than "hotkey" or "menu" is refused by the core's press-mode rule.
  void Press(bool translated, const QString& source, std::int64_t time);
  void Release(std::int64_t time);
  void ReleaseHold(std::int64_t time);
  void CheckPress(std::int64_t time, bool keyHeld);
  void ResolvePressMode(PressMode mode);
  void RequestStop();
  void CancelPress();
  void Toggle(bool translate);
  bool IsDoublePress(std::int64_t time) const;
  bool AcceptsBareHold() const { return state_ == State::Idle || state_ == State::Finishing; }
  bool InsertsAsSecretary() const { return pressMode_ == PressMode::Secretary && static_cast<bool>(SecretaryFinish); }
  // The secretary's finish of the current run and what to call when the run is dropped instead.
  void AttachSecretary(std::function<QCoro::Task<QString>(const QString&)> finish, std::function<void()> aborted);
  // The exit cuts the dictation under way short: what was heard of it is kept. A secretary run
  // keeps what went into the field itself.
  void KeepHeardAtExit();
  // A text becomes the last dictation: the paste-last action types it, the history holds it.
  void Keep(const QString& text);
  void ForgetLastInserted() { lastInserted_.clear(); }
  // The current run's predicates (session audio, skipped parses, drafts, the secretary's step and
  // releases) read a copy of the press mode, the secretary's finish and the live-draft wish; this
  // refreshes it. Called when the mode settles and the finish attaches; the shell calls it when
  // its live draft begins or ends.
  void MirrorModes();

  // Opens the recogniser in the background at program start when the model is installed.
  void WarmUp();
  // Opens the model before the first dictation; true when it opened.
  QCoro::Task<bool> UnpackAsync();
  // Only in Idle: forgets the recogniser so that the next run opens it with new settings.
  bool ForgetRecognizer();
  void Retune(double seconds);

  // The microphone's loudness in the current run; 0 without a run.
  double CurrentRms() const;
  // The current run's texts; "" without a run.
  QString Live() const;
  QString Confirmed() const;
  QString SecretaryText() const;
  // The window's latest live draft; none without a run or before its first draft.
  std::optional<LiveDraftSnapshot> LiveDraft() const;
  // When the window's last parse ended and when the sound it covered was heard, in timeline
  // milliseconds; zeros without a run or before its first parse.
  std::pair<double, double> LastParse() const;
  // The window's fresh-start sample position, taken (−1 left behind); −1 without a run.
  std::int64_t TakeFreshStart();
  // The current run's samples received from its capture, the absolute sample position its
  // confirmed words reach, and the timeline milliseconds at which its last parse ended and of the
  // newest sound that parse covered; each 0 without a run.
  std::int64_t ReceivedSamples() const;
  // Moves the current run onto another capture; false without a run or when the run refuses it.
  bool ReplaceCapture(std::shared_ptr<SampleCapture> capture);
  std::int64_t HeardEnd() const;
  double ParseEnd() const;
  double ParseSound() const;
  // The recogniser the runs share; none before one opened. The recogniser serialises its calls.
  std::shared_ptr<SherpaRecognizer> Recognizer() const { return recognizer_; }

  // Inserts a text for the shell: the last dictation again, a voice prompt's answer.
  void Insert(const QString& text) { InsertThen(text, nullptr); }
  void InsertThen(const QString& text, std::function<void()> then);
  void InsertPromptResult(const QString& text, const PromptUsage& usage);
  void ReportPromptDropped(const PromptUsage& usage);
  TailOwnership CurrentContext() const;

  // Inside a polish, what the run being polished asks for; outside one, the session's own.
  CancellationToken TailCancellation() const;
  static std::optional<UsageOptions> PolishingOptions();
  static std::optional<bool> PolishingTranslation();
  static QString MeasureTranslation(const std::function<QString()>& work);
  static QString MeasureStyle(const std::function<QString()>& work);
  double TailBudgetSeconds(const QString& text) const;

  // Increments the generation and lets every run go; once, at shutdown.
  void Dispose();

  // Read on the smart keyboard's thread too: it leaves the keys alone while a dictation is under way.
  State CurrentState() const { return state_; }
  PressMode CurrentPressMode() const { return pressMode_; }
  std::int32_t Generation() const { return generation_; }
  // Read on the capture thread too: a run's first buffer already sees its count.
  std::int64_t RunsStarted() const { return runsStarted_.load(); }
  std::int32_t InsertedCount() const { return insertedCount_.load(); }
  const QString& FailureKind() const { return failureKind_; }
  const QString& LastInserted() const { return lastInserted_; }
  std::int64_t FreshStartAtStop() const { return freshStartAtStop_; }
  std::int64_t ConfirmedEndAtStop() const { return confirmedEndAtStop_; }
  static QString NameOf(State state);
  static QString NameOf(PressMode mode);

  // Set by the shell before or right after a press.
  QString Failure;
  bool Translating = false;
  std::function<void(const QString&, const std::optional<PromptUsage>&)> Review;
  std::function<void(const QString&)> TranscriptOnlyFinished;
  std::function<QCoro::Task<QString>(const QString&)> SecretaryFinish;
  std::function<void()> SecretaryAborted;
  std::optional<InstantTargetMemory> InstantTarget;

  // Set by the shell after construction.
  std::function<QString(const QString&)> HotTerms;
  std::function<QString(const QString&)> TermsImprover;
  std::function<QString(const QString&)> VoiceCommands;
  std::function<QStringList(const QString&)> TailGroups;
  std::function<std::optional<UsageOptions>()> UsageOptionsFunction;
  std::function<QString(const QString&)> UsageModelName;
  std::function<CompletionSink(const QString&, const InsertionDetails&)> CompletionSinkFunction;
  std::function<bool()> PasteLast;
  std::function<bool()> LiveDraftWish;
  // Every captured chunk, on the capture thread; every chunk fed to the window, on the worker.
  AudioTap CapturedTap;
  AudioTap FedTap;

  // The review that marks a meeting run: it never reviews anything.
  static void NoReview(const QString&, const std::optional<PromptUsage>&) {}
  static bool UsesPromptReview(const std::function<void(const QString&, const std::optional<PromptUsage>&)>& review);

 Q_SIGNALS:
  void Changed(DictationSession::State state);
  void PressModeChanged(CoreBridge::PressMode mode);
  void InsertedCountChanged(std::int32_t count);
  void FirstSound();
  void MicrophoneChecked(const CoreBridge::QuietMicVerdict& verdict);
  void HudMessage(const QString& key);
  void ExternalInsertCompleted();
  void UsageFailed(const QString& kind, const QString& speechLanguage, const QString& preset);

 private:
  using RecognizerTask = QFuture<Attempt<std::shared_ptr<SherpaRecognizer>>>;
  using CaptureTask = QFuture<Attempt<std::shared_ptr<SampleCapture>>>;
  // What the worker hands back: the final text and the window's positions at stop.
  struct WorkerResult {
    QString Text;
    std::int64_t FreshStart = -1;
    std::int64_t ConfirmedEnd = 0;
  };
  struct Pending {
    QString Raw;
    TailOwnership Tail;
  };

  // Press handling.
  void Move(State state);
  void Fail(const QString& message, const QString& kind);
  std::optional<double> HeldSeconds(std::int64_t time) const;

  // Warm-up, capture and recognition.
  void Begin();
  QCoro::Task<void> Prepared(std::shared_ptr<CancellationSource> cancellation, std::int32_t generation);
  QCoro::Task<void> Open(QString folder);
  RecognizerTask Opening(const QString& folder);
  QCoro::Task<void> Listen(CaptureTask task, std::int32_t generation);
  void StartRecording(std::shared_ptr<SampleCapture> capture);
  // The run's capture ended by a failure its source did not come back from: the run ends with
  // what it heard, and the user and the log are told.
  void CaptureLost(std::int32_t generation, const QString& message);
  void DiscardEarlyCapture();
  void WatchMicrophone(const std::shared_ptr<DictationRun>& run);
  void KeepRecognizer(std::shared_ptr<SherpaRecognizer> recognizer);
  using SilenceTask = QFuture<Attempt<std::shared_ptr<SileroSilenceWatcher>>>;
  // The silence watcher reset for a new run; none when it could not be opened.
  std::shared_ptr<SileroSilenceWatcher> Silence();
  // Opens the watcher or retunes it to the silence of the run starting now, on the pool; none
  // when it is there at that silence already.
  std::optional<SilenceTask> SilenceForRun();
  // Takes or opens the watcher and retunes it to `seconds` when it ends phrases at another silence.
  std::shared_ptr<SileroSilenceWatcher> TuneSilence(double seconds);
  // Retunes the watcher there is and logs the change; the caller holds the silence lock.
  void RetuneSilence(double seconds);
  // Opens the silence watcher when there is none; one a run may be feeding is left as it is.
  void KeepSilence();
  // Takes or opens the watcher; the caller holds the silence lock.
  std::shared_ptr<SileroSilenceWatcher> OpenSilence();
  // Opens the silence watcher on a pool thread, for the first run to take.
  void OpenSilenceAhead();
  std::optional<SilenceTask> SilenceOpening();
  QString ModelFolder() const;
  static WorkerResult Work(std::shared_ptr<DictationRun> run, std::shared_ptr<StopFlag> flag,
                           std::shared_ptr<const std::atomic<bool>> disposed,
                           std::shared_ptr<SherpaRecognizer> recognizer, std::shared_ptr<UsageSession> usage,
                           std::function<bool()> attenuate, std::function<QString(const QString&)> voiceCommands,
                           QThreadPool* passes);
  static QString StatusLine(DictationRun& run, int seconds);

  // Finish.
  void Stop(bool withTail);
  TailOwnership CaptureTailOwnership();
  QCoro::Task<void> StopCaptureAfterTail(std::shared_ptr<DictationRun> run, std::shared_ptr<StopFlag> flag);
  QCoro::Task<void> Finished(QFuture<Attempt<WorkerResult>> worker, bool withTail, TailOwnership tail);
  QCoro::Task<void> FinishSecretary(QString text, TailOwnership tail);
  QCoro::Task<void> PolishAndDeliver(QString raw, TailOwnership tail);

  // Delivery.
  void Deliver(const Attempt<Polished>& polish, const QString& raw, const TailOwnership& tail, bool timedOut);
  QCoro::Task<void> InsertWithFeedback(QString text, std::function<void()> then, bool restoreTarget, TailOwnership tail,
                                       std::optional<InsertionDetails> details);
  void ReportUsageFailure(const QString& kind, const QString& text);
  void ReportUsageFailure(const QString& kind, const std::optional<UsageOptions>& options, const QString& text);
  bool ReportsUsageOf(const TailOwnership& tail) const;
  void Post(std::function<void()> action);

  Collaborators with_;
  std::atomic<State> state_{State::Idle};
  std::int32_t generation_ = 0;
  std::atomic<std::int64_t> runsStarted_{0};
  PressMode pressMode_ = PressMode::Undecided;
  bool stopPending_ = false;
  bool tracksKey_ = false;
  std::optional<std::int64_t> pressTime_;
  bool heardSound_ = false;
  std::atomic<std::int32_t> insertedCount_{0};
  QString failureKind_;
  QString lastInserted_;
  double minRecordingDuration_ = 0;
  bool lastTimedOut_ = false;

  std::shared_ptr<DictationRun> run_;
  std::shared_ptr<SherpaRecognizer> recognizer_;
  std::optional<RecognizerTask> opening_;
  QString usageModelName_;
  std::optional<CaptureTask> earlyCapture_;
  std::shared_ptr<CancellationSource> preparation_;
  std::optional<QFuture<Attempt<WorkerResult>>> worker_;
  std::shared_ptr<StopFlag> stopFlag_ = std::make_shared<StopFlag>();
  std::shared_ptr<UsageSession> usage_ = std::make_shared<UsageSession>();
  std::shared_ptr<CancellationSource> tailCancellation_ = std::make_shared<CancellationSource>();
  // The run's level polling goes on while this is set: cleared when the run leaves WarmingUp and
  // Recording, and by Dispose.
  std::shared_ptr<std::atomic<bool>> levelPolling_ = std::make_shared<std::atomic<bool>>(false);

  // What the stopped run had heard, until its recognition has answered.
  std::optional<QString> heardAtStop_;
  bool pendingDelivery_ = false;
  std::optional<Pending> pending_;
  std::int64_t freshStartAtStop_ = -1;
  std::int64_t confirmedEndAtStop_ = 0;

  // What the worker's predicates read of the UI thread's state; one per run.
  struct Modes {
    std::atomic<bool> Secretary{false};
    std::atomic<bool> InsertsAsSecretary{false};
    std::atomic<bool> LiveDraft{false};
  };
  std::shared_ptr<Modes> modes_ = std::make_shared<Modes>();
  std::mutex silenceLock_;
  std::shared_ptr<SileroSilenceWatcher> silence_;
  // The watcher's detector takes a while to open; at warm-up it opens beside the model instead of
  // on the UI thread at the first press.
  std::optional<SilenceTask> silenceOpening_;
  // The workers hold a thread each for a whole run, so they get a pool of their own.
  QThreadPool workers_;
  // Opening a capture calls the owner's microphone: the session waits for every opening before it
  // is gone, so the owner may let its microphone go right after the session.
  QThreadPool captureOpenings_;
  // Set by Dispose; every worker leaves its loop, even one whose tail wait never ends.
  std::shared_ptr<std::atomic<bool>> disposed_ = std::make_shared<std::atomic<bool>>(false);
};
