/*
 * Runs live subtitles on the shared dictation session, from the toggle to the saved history entry.
 * `Start` publishes the source under a lock, opens the window, builds a run fed from the session
 * and sets an idle session going; the microphone then asks `OpenSource` what to capture. Timers
 * watch the source and delay the saving of the window's frame, and saved looks reach the running
 * subtitles through `FollowLook`. `StopSubtitles` takes the window down at once but lets the run's
 * tail finish in a coroutine, with `pending_` holding it so that an exit can save it first. A
 * meeting borrows the same window and run without a history entry.
 */
#include "Shell/Subtitles/SubtitleControl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Dictation/CompactPanelPlacement.h"
#include "Dictation/SubtitleFramePlacement.h"
#include "Foundation/AppLog.h"
#include "Foundation/SystemFailureException.h"
#include "Foundation/UsageMetrics.h"
#include "Foundation/CoreBridge/DictationAudioAndDelivery.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/Dictation/ShellHudChoices.h"
#include "Speech/FailureTypeName.h"
#include "Speech/TranscriptTimeline.h"
#include "Translation/DictationTranslator.h"
#include "Translation/DownloadFailure.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/WindowsClipboard.h"
#include "Foundation/Unawaited.h"

namespace {

using Json = CoreBridge::Json;

// A window deleted later: the call may come from inside one of its own events.
template <class Window>
void Let(std::unique_ptr<Window>& window) {
  // The pointer is empty at once, so later checks see no window although the object lives until
  // the event loop deletes it.
  if (window) window.release()->deleteLater();
}

double Number(const Json& look, const char* key, double fallback) {
  const auto found = look.find(key);
  // A value of the wrong type counts as missing, so a look edited by hand cannot make `get` throw.
  return found != look.end() && found->is_number() ? found->get<double>() : fallback;
}

QString TextIn(const Json& look, const char* key) {
  const auto found = look.find(key);
  return found != look.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

Json ObjectIn(const Json& look, const char* key) {
  const auto found = look.find(key);
  return found != look.end() && found->is_object() ? *found : Json();
}

// On unless the look turns it off.
bool AutoCleanupOf(const Json& look) {
  const auto found = look.find("autoCleanup");
  return found == look.end() || !found->is_boolean() || found->get<bool>();
}

double FontSize(const Json& look, const char* font, double fallback) {
  const Json object = ObjectIn(look, font);
  // The size sits inside the font's object: {"size": 20} gives 20, and a missing object or size
  // gives the fallback.
  return object.is_object() ? Number(object, "size", fallback) : fallback;
}

PixelRect PixelsOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Whether the subtitles can still hear their source: none means the default microphone. A source
// that cannot be looked for counts as present.
bool Present(const std::optional<AudioSource>& source) {
  try {
    if (!source) return WasapiSourceListing::DefaultMicrophone().has_value();
    if (const AudioSource::Application* application = source->AsApplication()) {
      const std::vector<AudioSource> running = WasapiSourceListing::Applications();
      return std::any_of(running.begin(), running.end(), [&](const AudioSource& each) {
        // Compared by path and not by process, so an application that was restarted still counts
        // as the same source.
        return each.AsApplication() != nullptr && each.AsApplication()->ExecutablePath == application->ExecutablePath;
      });
    }
    const std::vector<AudioSource> devices = WasapiSourceListing::InputDevices();
    // The computer's sound is there while any output device is: its capture follows the default one.
    if (source->AsInputDevice() != nullptr && source->AsInputDevice()->Id == WasapiSourceListing::kSystemOutputId) {
      return std::any_of(devices.begin(), devices.end(), [](const AudioSource& each) {
        return each.AsInputDevice() != nullptr && each.AsInputDevice()->Id == WasapiSourceListing::kSystemOutputId;
      });
    }
    return std::find(devices.begin(), devices.end(), *source) != devices.end();
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

SubtitleControl::SubtitleControl(const SharedStrings& strings, Wiring wiring)
    : strings_(strings), wiring_(std::move(wiring)) {
  // If the core refuses, the list stays empty and the translation counts as shown in every mode.
  try {
    modesWithoutTranslation_ = CoreBridge::SubtitleModesWithoutTranslation();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("субтитры: ") + AppLog::Loggable(failure));
  }
  connect(&SubtitleAppearanceStore::Events(), &SubtitleAppearanceEvents::Saved, this, &SubtitleControl::FollowLook);
  sourceWatch_.setInterval(SourceWatchMs);
  connect(&sourceWatch_, &QTimer::timeout, this, &SubtitleControl::WatchSource);
  // Each `start` begins the delay anew, so dragging the window writes its frame once, after it has
  // come to rest.
  frameSave_.setSingleShot(true);
  frameSave_.setInterval(FrameSaveDelayMs);
  // A frame waiting while the window is minimised or maximised is kept for its closing.
  connect(&frameSave_, &QTimer::timeout, this, [this] {
    if (ShowsNormally()) FlushFrame();
  });
  // After the other handlers of the change: the dictation that ended has delivered its words and
  // settled its feedback by then.
  connect(wiring_.Session, &DictationSession::Changed, this, [this](DictationSession::State state) {
    // Remembers that this run did get to record, which lets `SessionIdle` tell a failed start from
    // a source lost later.
    if (state == DictationSession::State::Recording && run_) runRecorded_ = true;
    if (state == DictationSession::State::Idle) QMetaObject::invokeMethod(this, &SubtitleControl::SessionIdle, Qt::QueuedConnection);
  });
}

SubtitleControl::~SubtitleControl() = default;

void SubtitleControl::WireInto(ShellFeatures& features, ProgramDictation& dictation, const SharedStrings& strings,
                               std::shared_ptr<DictationTranslator> translator, const ShellHudChoices& choices) {
  Wiring wiring;
  wiring.Session = &dictation.Session();
  wiring.Translate = [translator, spoken = choices.SpokenLanguages](const QString& text, const QString& target,
                                                                     QString& reason) {
    QElapsedTimer clock;
    clock.start();
    DictationTranslator::Outcome outcome;
    const QString translation = translator->Translate(text, target, spoken(), outcome);
    // The short reason is preferred and the message stands in for it. With either one present the
    // attempt counts as failed and the translation is dropped, whatever text came back.
    reason = outcome.Reason.isEmpty() ? outcome.Message : outcome.Reason;
    QString mark = QStringLiteral("→%1, %2 знаков, %3 мс").arg(target).arg(text.size()).arg(clock.elapsed());
    if (!reason.isEmpty()) mark += QStringLiteral(", не вышел: ") + reason;
    TranscriptTimeline::Mark(QStringLiteral("перевод"), mark);
    return reason.isEmpty() ? translation : QString();
  };
  wiring.CountSession = UsageCounting::Subtitles(features.Usage);
  wiring.FallbackTarget = [stored = choices.StoredTarget] {
    // The dictation's own target comes first, then the first available one, then an empty text
    // that is not null.
    const QString dictationTarget = stored();
    if (!dictationTarget.isEmpty()) return dictationTarget;
    const QStringList targets = DictationTranslator::AvailableTargets();
    return targets.isEmpty() ? QStringLiteral("") : targets.front();
  };
  wiring.SetHistorySource = [program = &dictation](const QString& source) {
    // The feedback is looked up at each call, as it may not exist yet or any more.
    if (DictationFeedback* feedback = program->Feedback()) feedback->SetHistorySource(source);
  };
  auto control = std::make_shared<SubtitleControl>(strings, std::move(wiring));
  // A saved session is the newest history entry.
  QObject::connect(control.get(), &SubtitleControl::Saved, control.get(), [program = &dictation](const QString& id) {
    if (DictationFeedback* feedback = program->Feedback()) feedback->SetLastHistoryId(id);
  });
  // A weak reference, so the microphone does not keep the control alive. Null tells it that the
  // subtitles have no source to offer.
  dictation.Microphone().ListeningSource = [weak = std::weak_ptr<SubtitleControl>(control)] {
    const auto alive = weak.lock();
    return alive ? alive->OpenSource() : nullptr;
  };
  dictation.Microphone().OtherRunListening = [weak = std::weak_ptr<SubtitleControl>(control)] {
    const auto alive = weak.lock();
    return alive && alive->Listens();
  };
  features.Subtitles = control;
}

bool SubtitleControl::Listens() const {
  std::lock_guard guard(listeningLock_);
  return listens_;
}

std::shared_ptr<SampleCapture> SubtitleControl::OpenSource() const {
  // `listens_` and `listening_` are changed together under this lock, so a capture being opened
  // cannot see the flag of one run with the source of another.
  std::lock_guard guard(listeningLock_);
  if (!listens_) return nullptr;
  if (listening_) return WasapiSourceListing::OpenFollowing(*listening_);
  const std::optional<AudioSource> microphone = WasapiSourceListing::DefaultMicrophone();
  // No microphone at all is an error and not the null answer, which means that the subtitles are
  // not listening.
  if (!microphone) throw SystemFailureException::Refused(QStringLiteral("микрофона в системе не нашлось"));
  return WasapiSourceListing::OpenFollowing(*microphone);
}

// The order of the branches is the rule: a meeting's subtitles are only hidden or shown, running
// ones stop, and a waiting start is called off. During a dictation the first press therefore
// queues the start, the second cancels it and the third queues it again.
void SubtitleControl::Toggle() {
  if (run_ && MeetingRuns()) {
    HideOrShowForMeeting();
  } else if (run_) {
    StopSubtitles();
  } else if (startWhenFree_) {
    startWhenFree_ = false;
    AppLog::Note(QStringLiteral("субтитры: отложенный запуск отменён"));
  } else if (wiring_.Session->CurrentState() != DictationSession::State::Idle) {
    // The session's run is the user's dictation: its words go to the field, not into subtitles.
    startWhenFree_ = true;
    AppLog::Note(QStringLiteral("субтитры: идёт надиктовка — начнутся, когда она кончится"));
  } else {
    Start();
  }
}

void SubtitleControl::SessionIdle() {
  // The call was queued, so the session may have started again in the meantime.
  if (wiring_.Session->CurrentState() != DictationSession::State::Idle) return;
  // The queued start goes before the failure check below, which concerns a run that already
  // exists.
  if (startWhenFree_ && !run_) {
    startWhenFree_ = false;
    Start();
    return;
  }
  // A source lost after the start, or after lines were heard, is the source watch's to tell.
  if (!run_ || runRecorded_ || !run_->Transcript().Lines().empty() || MeetingRuns() || stopping_) return;
  // An empty kind means the session ended without a failure; the source watch then deals with the
  // idle session.
  if (!wiring_.Session->FailureKind().isEmpty()) EndFailedStart();
}

void SubtitleControl::EndFailedStart() {
  // Copied before the stop, so the message does not depend on what the session reports afterwards.
  const QString kind = wiring_.Session->FailureKind();
  AppLog::Note(QStringLiteral("субтитры не слышат источник — выключаю: ") + kind);
  // A run that never heard a line leaves no entry in the history.
  run_->KeepsHistory = false;
  // With `KeepsHistory` off this takes the direct way out, without waiting for a tail or writing
  // an entry.
  StopSubtitles();
  QString body;
  try {
    body = CoreBridge::RecognitionFailureMessageKey(kind);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("субтитры: ") + AppLog::Loggable(failure));
  }
  // A cancelled recognition gets the text about the missing model, whatever key the core gave. The
  // next line covers a kind that has no key or whose lookup failed.
  if (kind == QLatin1String("cancelled")) body = QStringLiteral("subtitle.noRecognitionModel.notification.body");
  if (body.isEmpty()) body = QStringLiteral("subtitle.notHeard.notification.body");
  if (Notify) {
    Notify(strings_.Current().get_Item(QStringLiteral("subtitle.stopped.notification.title")),
           strings_.Current().get_Item(body));
  }
}

void SubtitleControl::HideOrShowForMeeting() {
  if (window_ && window_->Window().isVisible()) {
    Minimize();
  } else {
    Restore();
  }
}

void SubtitleControl::Start() {
  startWhenFree_ = false;
  downloadFailedFor_.clear();
  runRecorded_ = false;
  // A source already chosen wins over the remembered one, and a meeting does not take the
  // remembered one at all.
  if (!Source && !MeetingRuns()) Source = RememberedListenSource();
  {
    // Published before the session is set going further down, because its microphone asks
    // `OpenSource` for the capture. The block ends early so the lock is not held while the window
    // is built.
    std::lock_guard guard(listeningLock_);
    listening_ = Source;
    listens_ = true;
  }
  const Json look = Look();
  window_ = std::make_unique<SubtitlesWindow>(strings_.Current());
  // Placed before the window's signals are connected, so restoring the frame is not taken for a
  // move by the user.
  RestoreFrame();
  ConnectWindow();
  const bool autoCleanup = AutoCleanupOf(look);
  window_->ShowRecordAll(!autoCleanup);
  window_->ApplyMeetingMode(MeetingRuns());
  const QString sourceName = Source ? Source->Name() : strings_.Current().get_Item(QStringLiteral("permissions.microphone.label"));
  window_->ShowSource(sourceName);
  ApplyLook();
  window_->Window().show();

  // The run's callbacks can outlast the window and this object, since a stopped run lives on until
  // its tail is done; the guarded pointers turn late calls into nothing.
  QPointer<SubtitleControl> self(this);
  DictationSession* session = wiring_.Session;
  QPointer<SubtitlesWindow> window(window_.get());
  run_ = std::make_shared<SubtitlesRun>(
      [window](const QString& model) {
        if (window) window->Show(model);
      },
      SubtitlesRun::Feed{[session] { return session->Confirmed(); }, [session] { return session->Live(); },
                         [session] { return session->LastParse(); }},
      Target(), autoCleanup, wiring_.Translate,
      [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); },
      [self](const QString& text) { return self ? self->Language(text) : QString(); });
  run_->StartTime = QDateTime::currentDateTimeUtc();
  run_->TranslationShown = [self] { return self && self->TranslationShown(); };
  run_->AtNextFrame = [window](std::function<void()> work) { AtNextFrameOf(window, std::move(work)); };
  run_->SourceName = sourceName;
  // Set before the final-text handler is chosen: a run without history gets none, so its closing
  // text is not awaited.
  run_->KeepsHistory = !MeetingRuns();
  lastBadge_.clear();
  if (run_->KeepsHistory) {
    // The session holds the run weakly, so a handler left behind neither keeps it alive nor
    // reaches it after its end.
    session->TranscriptOnlyFinished = [weak = std::weak_ptr<SubtitlesRun>(run_)](const QString& text) {
      if (const auto run = weak.lock()) run->AcceptFinal(text);
    };
  }
  // Only an idle session is toggled; one that is already running is left as it is and feeds the
  // run.
  if (session->CurrentState() == DictationSession::State::Idle) session->Toggle(false);
  sourceMissing_ = 0;
  sourceWatch_.start();
}

// Connects a freshly made window and resets the frame tracking, which belongs to one window at a
// time. `StopSubtitles` later cuts these connections before it closes the window.
void SubtitleControl::ConnectWindow() {
  SubtitlesWindow* window = window_.get();
  connect(window, &SubtitlesWindow::Closed, this, [this] { StopOrEndMeeting(); });
  connect(window, &SubtitlesWindow::StopAsked, this, [this] { StopOrEndMeeting(); });
  connect(window, &SubtitlesWindow::LookupAsked, this, [this] {
    if (OpenWordLookup) OpenWordLookup();
  });
  connect(window, &SubtitlesWindow::SettingsAsked, this, [this](QQuickItem* anchor) { ShowSubtitleSettings(anchor); });
  connect(window, &SubtitlesWindow::SourceAsked, this, [this](QQuickItem* anchor) { ShowSourceMenu(anchor); });
  connect(window, &SubtitlesWindow::MinimizeAsked, this, [this] { Minimize(); });
  // The run follows the toggle even when the look cannot be written: what it shows is kept.
  connect(window, &SubtitlesWindow::RecordAllChanged, this, [this](bool on) {
    // The look stores the opposite of what the button shows: recording all means no automatic
    // cleanup.
    KeepLook("autoCleanup", !on);
    if (run_) run_->SetAutoCleanup(!on);
  });
  connect(window, &SubtitlesWindow::CopyAsked, this, [window](const QString& text) {
    const bool copied = WindowsClipboard().TrySetText(text);
    AppLog::Note(copied ? QStringLiteral("субтитры: скопировано") : QStringLiteral("субтитры: буфер занят"));
    window->ConfirmCopy(copied);
  });
  connect(window, &SubtitlesWindow::DownloadTranslationAsked, this, [this] {
    if (run_ && Languages && !run_->Target().isEmpty()) Unawaited::Run(DownloadTranslation(run_->Target()));
  });
  QQuickWindow* quick = &window->Window();
  frameOpened_ = false;
  lastFrame_.reset();
  pendingFrame_.reset();
  connect(quick, &QWindow::visibleChanged, this, [this](bool visible) {
    // The first showing sets the baseline, so the position the system gives the window while
    // opening is not saved as the user's choice. Later showings, after the compact panel for
    // instance, leave the baseline alone.
    if (!visible || frameOpened_) return;
    frameOpened_ = true;
    lastFrame_ = CurrentFrame();
  });
  // Dragging the left edge changes both x and width; the delayed save folds such signals into one
  // write.
  for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
    connect(quick, changed, this, [this] { FrameChanged(); });
  }
}

void SubtitleControl::StopOrEndMeeting() {
  if (MeetingRuns()) {
    // Called through a copy: ending the meeting can lead to `MeetingEnded`, which clears
    // `endMeeting_` and would destroy the function while it runs.
    const std::function<void()> end = endMeeting_;
    end();
    return;
  }
  StopSubtitles();
}

void SubtitleControl::MeetingStarted(const QString& badge, std::function<void()> endMeeting) {
  // Comes first, so that what was said before the meeting is saved as an entry of its own.
  UseSubtitlesForMeeting();
  endMeeting_ = std::move(endMeeting);
  if (run_) {
    // A run already under way keeps its session; only the review of the user's own text is
    // switched off.
    wiring_.Session->Review = &DictationSession::NoReview;
  } else {
    Start();
  }
  if (!window_) return;
  window_->ShowMeetingBadge(badge);
  window_->ApplyMeetingMode(true);
}

void SubtitleControl::MeetingEnded() {
  endMeeting_ = nullptr;
  // A run that came through `UseSubtitlesForMeeting` has its history off by now, so it ends
  // without the tail wait.
  if (run_) StopSubtitles();
}

void SubtitleControl::UseSubtitlesForMeeting() {
  if (!run_ || !run_->KeepsHistory) return;
  // Taken before `Pump`, so the duration and target are those of the moment of the switch, while
  // the pump still brings in the latest words.
  const Stop stop = Stop::Capture(*run_);
  run_->Pump();
  SaveSnapshot(*run_, stop);
  // Turned off after the snapshot. The run goes on for the meeting, and its later lines are not
  // added to the history here.
  run_->KeepsHistory = false;
  wiring_.Session->TranscriptOnlyFinished = nullptr;
}

void SubtitleControl::Pump() {
  if (run_) run_->Pump();
}

void SubtitleControl::ShowStatus() {
  if (!run_ || !window_) return;
  const SubtitleTranslationStatus status = StatusNow();
  window_->ShowTranslationStatus(status);
  if (compact_ && compact_->Window().isVisible()) {
    compact_->ShowElapsed(run_->StartTime.secsTo(QDateTime::currentDateTimeUtc()));
    compact_->ShowTranslationStatus(status);
  }
}

// The status line tells a failed download (a catalogue that could not be read, say) where it was
// asked for, with the retry, until the next download or another target; the log has its reason.
QCoro::Task<> SubtitleControl::DownloadTranslation(QString target) {
  // The coroutine keeps its own references: the model must last until the download ends, and after
  // the wait `this` is used only through `self`.
  const std::shared_ptr<TranslationLanguagesModel> languages = Languages;
  QPointer<SubtitleControl> self(this);
  downloadFailedFor_.clear();
  const std::function<QCoro::Task<bool>()> download = [languages, target] { return languages->DownloadAsync(target); };
  const std::optional<QString> failure = co_await DownloadFailureOf(languages, target, download);
  if (!failure) co_return;
  AppLog::Note(QStringLiteral("субтитры: словарь перевода не скачался — ") + *failure);
  // Stored even if the user has since moved to another target: `StatusNow` compares it with the
  // current one, so an old failure does not show under a new language.
  if (self) self->downloadFailedFor_ = target;
}

SubtitleTranslationStatus SubtitleControl::StatusNow() const {
  const QString target = run_->Target();
  if (target.isEmpty()) return {};
  // A failed download outranks the model's own state, since that line offers the retry.
  if (target == downloadFailedFor_) return SubtitleTranslationStatus::DownloadFailed(strings_.Current());
  std::optional<CoreBridge::TranslationLanguageSummary> summary;
  if (Languages) {
    const CoreBridge::TranslationLanguagesSummaryRecord snapshot = Languages->Snapshot();
    if (snapshot.Rows.contains(target)) summary = snapshot.Rows.value(target);
  }
  // During a meeting its own translation check answers if there is one; otherwise the run's last
  // failure does.
  const bool failed = MeetingRuns() && MeetingTranslationFailed ? MeetingTranslationFailed() : run_->LastFailure().Failed;
  return SubtitleTranslationStatus::Line(strings_.Current(), summary, failed);
}

CoreBridge::Json SubtitleControl::Look() const {
  try {
    // With exceptions off, broken text parses to a discarded value, which is no object, so callers
    // get an empty look and their defaults.
    const Json look = Json::parse(SubtitleAppearanceStore().Load().toStdString(), nullptr, false);
    return look.is_object() ? look : Json::object();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("вид субтитров не прочитался: ") + AppLog::Loggable(failure));
    return Json::object();
  }
}

// Changes one key and writes the whole look back, so the other keys survive. Null removes the key.
// The core clamps the values before they are saved, and a failure is logged without reaching the
// caller.
void SubtitleControl::KeepLook(const char* key, const Json& value) {
  try {
    Json look = Look();
    if (value.is_null()) {
      look.erase(key);
    } else {
      look[key] = value;
    }
    SubtitleAppearanceStore().Save(CoreBridge::SubtitleAppearanceClamp(QString::fromStdString(look.dump())));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("вид субтитров не записался: ") + AppLog::Loggable(failure));
  }
}

void SubtitleControl::ApplyLook() {
  if (!window_) return;
  const Json look = Look();
  // The defaults for a look that says nothing are sizes 18 and 15 and full opacity.
  window_->ShowLook(FontSize(look, "englishFont", 18), FontSize(look, "russianFont", 15),
                    Number(look, "backgroundOpacity", 1), TextIn(look, "languageMode"), TextIn(look, "translationTarget"),
                    ObjectIn(look, "englishFont"), ObjectIn(look, "russianFont"));
}

// Whoever wrote the look (the popover, the settings window, the languages card moving the target
// off a removed language), the running subtitles show it and translate into its target.
void SubtitleControl::FollowLook() {
  if (!run_) return;
  const Json look = Look();
  const QString mode = TextIn(look, "languageMode");
  // A look without a mode means both languages.
  run_->SetLanguageMode(mode.isEmpty() ? QStringLiteral("both") : mode);
  const bool autoCleanup = AutoCleanupOf(look);
  run_->SetAutoCleanup(autoCleanup);
  if (window_) window_->ShowRecordAll(!autoCleanup);
  ApplyLook();
  const QString target = Target();
  // Most saves leave the target alone, and then neither the retry state is cleared nor the signal
  // sent.
  if (target == run_->Target()) return;
  downloadFailedFor_.clear();
  run_->SetTarget(target);
  Q_EMIT TranslationTargetChanged();
}

QString SubtitleControl::Target() const {
  const QString target = TextIn(Look(), "translationTarget");
  if (!target.isEmpty()) return target;
  // No target is the empty text: the core refuses a missing one.
  return wiring_.FallbackTarget ? wiring_.FallbackTarget() : QStringLiteral("");
}

std::optional<QString> SubtitleControl::ShownTarget() const {
  // None means the mode hides the translation; an empty text means it is shown but has no target.
  if (!TranslationShown()) return std::nullopt;
  return Target();
}

bool SubtitleControl::TranslationShown() const {
  return !modesWithoutTranslation_.contains(TextIn(Look(), "languageMode"), Qt::CaseSensitive);
}

// Finds the language badge of a phrase, giving the core the spoken languages from the look and the
// previous badge. If the core cannot tell or fails, the last badge stays, so an unclear phrase
// inherits the language before it; `Start` clears it for a new run.
QString SubtitleControl::Language(const QString& text) {
  try {
    QStringList spoken;
    const Json look = Look();
    const auto languages = look.find("sourceLanguages");
    if (languages != look.end() && languages->is_array()) {
      for (const Json& language : *languages) {
        // Empty or non-text entries are skipped, so one bad entry does not spoil the whole list.
        if (language.is_string() && !language.get<std::string>().empty()) spoken.append(QString::fromStdString(language));
      }
    }
    const QString badge = CoreBridge::SubtitleLanguageBadge(text, spoken, lastBadge_);
    if (!badge.isEmpty()) lastBadge_ = badge;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("субтитры: язык фразы не определён — ") + AppLog::Loggable(failure));
  }
  return lastBadge_;
}

void SubtitleControl::RestoreFrame() {
  // The toolkit gives screen areas, window positions and sizes all in device-independent units, so
  // the rule sees them at scaling 1: a screen's own scaling would shrink its area a second time.
  const auto displayOf = [](const QScreen& screen) {
    return SubtitleFramePlacement::Display{PixelsOf(screen.availableGeometry()), 1.0};
  };
  std::vector<SubtitleFramePlacement::Display> displays;
  for (QScreen* screen : QGuiApplication::screens()) displays.push_back(displayOf(*screen));
  std::optional<SubtitleFramePlacement::Display> primary;
  if (QScreen* screen = QGuiApplication::primaryScreen()) primary = displayOf(*screen);
  const std::optional<Frame> restored = SubtitleFramePlacement::Restore(
      Frame::FromJson(ObjectIn(Look(), "frame")), displays, primary, SubtitlesWindow::MinimumWidth,
      SubtitlesWindow::MinimumHeight);
  // Without a usable frame the window keeps its own default size and place.
  if (!restored) return;
  const auto whole = [](double value) {
    // Limited before the cast, because converting a double beyond the range of `int` is undefined.
    // The fraction is cut towards zero: 120.9 gives 120 and -7.6 gives -7.
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
  };
  window_->Window().resize(whole(restored->Width), whole(restored->Height));
  window_->Window().setPosition(whole(restored->X), whole(restored->Y));
}

std::optional<Frame> SubtitleControl::CurrentFrame() const {
  if (!window_) return std::nullopt;
  const QQuickWindow& window = window_->Window();
  return Frame{static_cast<double>(window.x()), static_cast<double>(window.y()), static_cast<double>(window.width()),
               static_cast<double>(window.height())};
}

bool SubtitleControl::ShowsNormally() const {
  // A maximised or minimised window has a frame that is not the user's own, so it counts as not
  // normal.
  return window_ && window_->Window().isVisible() && window_->Window().windowState() == Qt::WindowNoState;
}

void SubtitleControl::FrameChanged() {
  // `ShowsNormally` also proves that the window exists, so the frame read next has a value.
  if (!frameOpened_ || !ShowsNormally()) return;
  const std::optional<Frame> frame = CurrentFrame();
  // Empty sizes and repeats are dropped; a repeat would only start the delay anew.
  if (frame->Width <= 0 || frame->Height <= 0 || frame == lastFrame_) return;
  pendingFrame_ = lastFrame_ = frame;
  frameSave_.start();
}

void SubtitleControl::Minimize() {
  if (!window_ || !run_) return;
  // Written now, since the delayed save passes over a hidden window.
  FlushFrame();
  window_->Window().hide();
  if (!compact_) MakeCompact();
  compact_->ShowElapsed(run_->StartTime.secsTo(QDateTime::currentDateTimeUtc()));
  compact_->Window().show();
  // Placed last, because the placement reads the panel's size as well as the large window's
  // position.
  PlaceCompact();
}

void SubtitleControl::MakeCompact() {
  compact_ = std::make_unique<TranscriptionCompactWindow>(strings_.Current());
  connect(compact_.get(), &TranscriptionCompactWindow::RestoreAsked, this, &SubtitleControl::Restore);
  // As the window's own stop: during a meeting it ends the meeting, whose participants' channel the
  // subtitles' session carries.
  connect(compact_.get(), &TranscriptionCompactWindow::StopAsked, this, [this] { StopOrEndMeeting(); });
}

void SubtitleControl::Restore() {
  if (compact_) {
    // Read before hiding, so the panel comes back where the user left it, in a later run too.
    compactPosition_ = compact_->Window().position();
    compact_->Window().hide();
  }
  if (window_) window_->Window().show();
}

void SubtitleControl::PlaceCompact() {
  if (!compact_ || !window_) return;
  // All screens are offered, so the rule can judge a remembered place against those connected now.
  // Without a remembered place the large window is the anchor.
  std::vector<PixelRect> areas;
  for (QScreen* screen : QGuiApplication::screens()) areas.push_back(PixelsOf(screen->availableGeometry()));
  const QQuickWindow& anchor = window_->Window();
  const QQuickWindow& panel = compact_->Window();
  std::optional<PixelPoint> remembered;
  if (compactPosition_) remembered = PixelPoint{compactPosition_->x(), compactPosition_->y()};
  const PixelPoint place = CompactPanelPlacement::Place(
      remembered, {anchor.x(), anchor.y(), anchor.width(), anchor.height()}, {panel.width(), panel.height()}, areas);
  compact_->Window().setPosition(place.X, place.Y);
}

void SubtitleControl::WatchSource() {
  // A meeting watches its own capture.
  if (MeetingRuns()) return;
  if (!run_) {
    sourceWatch_.stop();
    return;
  }
  // A session gone idle under the subtitles lost its capture for good: the source back by now
  // would leave a window that looks as if it listened while nothing is heard.
  const bool heard = wiring_.Session->CurrentState() != DictationSession::State::Idle;
  // One good look clears the count, so only misses in a row stop the subtitles.
  if (heard && Present(listening_)) {
    sourceMissing_ = 0;
    return;
  }
  // The first miss shows the problem in the window and the second stops: miss, present, miss warns
  // twice and goes on, while miss, miss ends the run.
  if (++sourceMissing_ == 1) {
    run_->Problem(listening_ && listening_->AsApplication() != nullptr ? QStringLiteral("subtitle.applicationEnded")
                                                                       : QStringLiteral("subtitle.microphoneDisconnected"));
    return;
  }
  AppLog::Note(QStringLiteral("источник пропал — субтитры остановлены"));
  StopSubtitles();
}

void SubtitleControl::FlushFrame() {
  // The timer is stopped first, so the same frame is not written again later; with nothing pending
  // no file is touched.
  frameSave_.stop();
  if (pendingFrame_) KeepLook("frame", pendingFrame_->ToJson());
  pendingFrame_.reset();
}

void SubtitleControl::StopSubtitles() {
  sourceWatch_.stop();
  // Closing the window and stopping the session can call back into this object, so a second stop
  // during the first is turned away.
  if (!run_ || stopping_) return;
  stopping_ = true;
  // The panel's position is read before `Let` empties the pointer.
  if (compact_) compactPosition_ = compact_->Window().position();
  Let(compact_);
  if (flyout_) flyout_->Close();
  // Moved out before the session and window are touched: whatever they trigger finds `run_` empty
  // and takes the subtitles for stopped.
  std::shared_ptr<SubtitlesRun> run = std::move(run_);
  run_.reset();
  DictationSession* session = wiring_.Session;
  session->Review = &DictationSession::NoReview;
  // Taken before the session is stopped, so the time spent waiting for the tail is not counted as
  // subtitle time.
  const Stop stop = Stop::Capture(*run);
  if (session->CurrentState() != DictationSession::State::Idle) session->RequestStop();
  FlushFrame();  // the closing window's last frame
  if (window_) {
    // Disconnected first, or the window's `Closed` would come back as another request to stop.
    window_->disconnect(this);
    window_->Close();
  }
  Let(window_);
  {
    // From here on the microphone gets null from `OpenSource`, so the next dictation opens its own
    // source.
    std::lock_guard guard(listeningLock_);
    listening_.reset();
    listens_ = false;
  }
  // An ordinary run forgets its source, and the next start takes the remembered one; a meeting's
  // source stays while the meeting runs.
  if (!MeetingRuns()) Source.reset();
  stopping_ = false;
  if (!run->KeepsHistory) {
    run->Stop();
    return;
  }
  // Noted before the coroutine begins, since `SaveForExit` must be able to find a run whose tail
  // is still awaited.
  pending_.emplace(run, stop);
  Unawaited::Run(FinishStoppingSubtitles(run));
}

QCoro::Task<> SubtitleControl::FinishStoppingSubtitles(std::shared_ptr<SubtitlesRun> run) {
  // The waits may outlast the control, so it is watched from here and checked after them; the run
  // is held by the parameter.
  QPointer<SubtitleControl> self(this);
  try {
    QElapsedTimer clock;
    clock.start();
    run->Pump();
    co_await run->WaitForFinalAsync(std::chrono::milliseconds(TailWaitMs));
    // Both waits share one allowance. If it were 5000 ms and the final text took 3200, the
    // translation would get 1800; an overrun leaves 0 and not a negative wait.
    const auto left = std::chrono::milliseconds(std::max<qint64>(0, TailWaitMs - clock.elapsed()));
    co_await run->WaitForTranslationAsync(left);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("остановка субтитров: ") + AppLog::Loggable(failure));
  }
  if (!self) co_return;
  const auto pending = self->pending_.find(run);
  // No entry means `SaveForExit` took the run over and has saved it already.
  if (pending == self->pending_.end()) co_return;
  // Copied out, because erasing the entry destroys the original.
  const Stop stop = pending->second;
  self->pending_.erase(pending);
  // The stopped run's tail took the final-text handler with it; later runs of the session are the
  // user's own dictations again.
  if (!self->run_) self->wiring_.Session->TranscriptOnlyFinished = nullptr;
  self->SaveSnapshot(*run, stop);
  // Stopped only after saving, so the lines reach the history with the translations that arrived
  // during the wait.
  run->Stop();
}

SubtitleControl::Stop SubtitleControl::Stop::Capture(const SubtitlesRun& run) {
  // Whole milliseconds become fractional seconds: 90500 gives 90.5. The target is copied as well,
  // since the run's may change afterwards.
  return {run.Target(), static_cast<double>(run.StartTime.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0};
}

void SubtitleControl::SaveSnapshot(SubtitlesRun& run, const Stop& stop) {
  if (!run.SavedToHistory) {
    // Set before the attempt, so a failed save is logged and not repeated. The counting below
    // happens either way and has its own flag.
    run.SavedToHistory = true;
    try {
      const QString id = TranscriptStore().AddSubtitles(run.StartTime.toSecsSinceEpoch(), run.SourceName,
                                                        run.Transcript().Lines());
      Q_EMIT Saved(id);
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("история субтитров: ") + AppLog::Loggable(failure));
    }
  }
  Count(run, stop);
}

void SubtitleControl::Count(SubtitlesRun& run, const Stop& stop) {
  if (run.Counted) return;
  run.Counted = true;
  try {
    const UsageMetrics::SubtitleMeasure measure = UsageMetrics::SubtitleTranscript(run.Transcript().Lines());
    if (wiring_.CountSession) {
      // The seconds and target come from the moment of the stop, while the lines and translation
      // time are read now, with the tail included.
      wiring_.CountSession(stop.Seconds, measure.Characters, measure.Language, stop.Target, run.TranslateMs());
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("счётчики: языки субтитров — ") + FailureTypeName(failure));
  }
}

void SubtitleControl::SaveForExit() {
  sourceWatch_.stop();
  FlushFrame();
  std::map<std::shared_ptr<SubtitlesRun>, Stop> pending;
  // The swap empties the shared map before anything is saved, so a coroutine that resumes
  // afterwards finds no entry and writes nothing twice.
  pending.swap(pending_);
  if (run_ && run_->KeepsHistory) {
    // The running subtitles join those still waiting for a tail. There is no time to wait at exit,
    // so one pump collects what the session has so far.
    pending.emplace(run_, Stop::Capture(*run_));
    run_->Pump();
  }
  for (const auto& [run, stop] : pending) {
    SaveSnapshot(*run, stop);
    run->Stop();
    // Comes last, so the released waiters find their run already saved and stopped.
    run->ReleaseWaiters();
  }
}

void SubtitleControl::AtNextFrameOf(SubtitlesWindow* window, std::function<void()> work) {
  // The guarded pointer is null once the window has gone, and the work is dropped with it.
  if (window == nullptr) return;
  QQuickWindow* quick = &window->Window();
  // Runs once, after the next frame is on screen. The signal may come from the render thread; with
  // the window as context the work is handed to the window's own thread and is cancelled if the
  // window goes.
  QObject::connect(quick, &QQuickWindow::frameSwapped, quick, std::move(work),
                   static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
  // A still window draws no frames by itself, so one is asked for; otherwise the work could wait
  // without end.
  quick->update();
}
