#include "Shell/Meetings/MeetingControl.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/EventLoopWait.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/SystemFailureException.h"
#include "Foundation/Stores/ImproveRecognitionStore.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "MeetingWindows/MeetingSuggestionWindow.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "Meetings/MeetingOwnVoice.h"
#include "Meetings/MeetingRun.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/DictationMicrophone.h"
#include "Shell/Meetings/MeetingAudioLeftovers.h"
#include "Shell/Meetings/MeetingParticipantsOfSession.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/GrowingWave.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Speech/SherpaRecognizer.h"
#include "Speech/SpeechSegmenter.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/WindowsClipboard.h"
#include "Foundation/Unawaited.h"

namespace {

constexpr std::int32_t MeetingSampleRate = 16000;
const QString ParticipantsChannel = QStringLiteral("participants");
const QString MeetingSource = QStringLiteral("history.source.meeting");

}  // namespace

MeetingControl::MeetingControl(const SharedStrings& strings, Wiring wiring) : strings_(strings), wiring_(std::move(wiring)) {
  if (wiring_.Session == nullptr) throw std::invalid_argument("session");
  if (!wiring_.Store) wiring_.Store.emplace();
  participants_ = std::make_unique<MeetingParticipantsOfSession>(*wiring_.Session);
  MeetingSummaryFlow::Wiring summary;
  summary.Store = *wiring_.Store;
  summary.Settings = wiring_.Settings;
  summary.Model = wiring_.Model;
  summary.Notify = wiring_.Notify;
  summary.OpenHistory = wiring_.OpenHistory;
  summary.PlaceHistoryBeside = wiring_.PlaceHistoryBeside;
  summary_ = std::make_unique<MeetingSummaryFlow>(strings_, std::move(summary));
  // The tail is the ended meeting's last run's: a run that ends without handing its text over (it
  // failed, or had no model to hear with) settles it with nothing more, so that no later run of
  // the session, a plain dictation, is taken for the participants' last words.
  connect(wiring_.Session, &DictationSession::Changed, this, [this](DictationSession::State state) {
    if (state != DictationSession::State::Idle) return;
    if (pendingTail_ && !run_) WriteMeetingTail(pendingTail_->Prefix);
    // A meeting asked for while the session was busy (an offer accepted during a dictation, a press
    // while the last meeting's words are recognised) starts once the session has delivered them.
    if (startWhenFree_) QMetaObject::invokeMethod(this, &MeetingControl::StartDeferredMeeting, Qt::QueuedConnection);
  });
}

void MeetingControl::StartDeferredMeeting() {
  // Subtitles started meanwhile are taken over as a meeting started from the tray takes them.
  const bool subtitles = SubtitlesRunning && SubtitlesRunning();
  if (!startWhenFree_ || (wiring_.Session->CurrentState() != DictationSession::State::Idle && !subtitles)) return;
  startWhenFree_ = false;
  if (run_) return;
  AppLog::Note(QStringLiteral("встреча: сессия освободилась — начинаю"));
  if (wiring_.Dispatch) wiring_.Dispatch(QStringLiteral("recordMeeting"));
}

MeetingControl::~MeetingControl() {
  if (ownVoice_) ownVoice_->Dispose();
  run_.reset();
}

std::shared_ptr<MeetingControl> MeetingControl::WireInto(ShellFeatures& features, ProgramDictation& dictation,
                                                         const SharedStrings& strings, Wiring wiring) {
  wiring.Session = &dictation.Session();
  if (!wiring.RememberChannel) {
    wiring.RememberChannel = [program = &dictation](const QString& text) {
      DictationFeedback* feedback = program->Feedback();
      if (feedback == nullptr) return;
      const QString previous = feedback->HistorySource();
      feedback->SetHistorySource(MeetingSource);
      feedback->Remember(text);
      feedback->SetHistorySource(previous);
    };
  }
  wiring.SetHistorySource = [program = &dictation](const QString& source) {
    if (DictationFeedback* feedback = program->Feedback()) feedback->SetHistorySource(source);
  };
  if (!wiring.LastHistoryId) {
    wiring.LastHistoryId = [program = &dictation] {
      return program->Feedback() != nullptr ? program->Feedback()->LastHistoryId() : QString();
    };
  }
  if (wiring.VoiceDetectorFile.isEmpty()) wiring.VoiceDetectorFile = ProgramFolder() + QStringLiteral("/silero_vad.onnx");
  auto control = std::make_shared<MeetingControl>(strings, std::move(wiring));
  // The meeting's participants' source goes before the subtitles' or the default microphone.
  DictationMicrophone& microphone = dictation.Microphone();
  microphone.ListeningSource = [weak = std::weak_ptr<MeetingControl>(control),
                                otherwise = microphone.ListeningSource]() -> std::shared_ptr<SampleCapture> {
    if (const auto alive = weak.lock()) {
      if (std::shared_ptr<SampleCapture> capture = alive->OpenParticipantsSource()) return capture;
    }
    return otherwise ? otherwise() : nullptr;
  };
  features.Meetings = control;
  return control;
}

std::shared_ptr<SampleCapture> MeetingControl::OpenParticipantsSource() const {
  std::optional<AudioSource> source;
  {
    const std::lock_guard guard(captureLock_);
    source = captureSource_;
  }
  if (!source) return nullptr;
  return WasapiSourceListing::OpenFollowing(*source);
}

QString MeetingControl::LastSummarizedMeeting() const { return summary_->LastSummarizedMeeting(); }

QString MeetingControl::Text(const char* key) const { return strings_.Current().get_Item(QString::fromLatin1(key)); }

QString MeetingControl::MeetingRecordId() const { return run_ ? run_->MeetingId() : QString(); }

int MeetingControl::MarkUnfinished() {
  const int unfinished = Store().MarkUnfinished([](const QString& path) {
    if (GrowingWave::Recording(path)) return false;
    GrowingWave::Repair(path);
    return true;
  });
  TidyMeetingAudio(Store(), wiring_.Settings.AudioFolder());
  return unfinished;
}

void MeetingControl::Pump() {
  if (!run_) return;
  LendRecognizer();
  run_->Pump();
}

void MeetingControl::LendRecognizer() {
  const std::lock_guard guard(recognizer_->Lock);
  recognizer_->Current = wiring_.Session->Recognizer();
}

void MeetingControl::TickConfirmation() { summary_->TickConfirmation(); }

void MeetingControl::ToggleMeeting() {
  if (!run_) {
    StartMeeting();
    return;
  }
  run_->Finishing();
  EndMeeting();
}

void MeetingControl::EndForExit() {
  if (!run_) return;
  AppLog::Note(QStringLiteral("встреча: программа закрывается, встреча кончается"));
  ToggleMeeting();
  // The session's last text (the participants' tail), the record's end and the sound's
  // conversion come back through the event loop.
  const bool settled =
      RunEventsUntil([this] { return !pendingTail_ && closingRecords_ == 0 && completingAudio_ == 0; }, ExitWaitMs);
  if (!settled) {
    AppLog::Note(QStringLiteral("встреча: выход не дождался конца встречи за %1 с").arg(ExitWaitMs / 1000));
  }
}

void MeetingControl::StartMeeting() {
  DictationSession& session = *wiring_.Session;
  // Running subtitles are taken over below; any other run of the session is the user's dictation.
  const bool subtitles = SubtitlesRunning && SubtitlesRunning();
  if (session.CurrentState() == DictationSession::State::Finishing && !subtitles) {
    // The last run's words are still being recognised (a meeting just ended): not lost, the press
    // waits for them.
    if (!startWhenFree_) AppLog::Note(QStringLiteral("встреча: начнётся, когда сессия закончит распознавание"));
    startWhenFree_ = true;
    return;
  }
  if (session.CurrentState() != DictationSession::State::Idle && !subtitles) return;
  ResetStuckCounters();
  ownPhrasesSeen_ = 0;
  QString title = MetWith();
  if (title.isEmpty()) title = Text("overlay.meeting.badge");
  run_ = std::make_unique<MeetingRun>(*participants_, wiring_.Store, title, Text("overlay.meeting.badge"),
                                      wiring_.Settings.AudioFolder(), StoreFailureNotice());
  // The subtitles' run goes on: the meeting takes it over where it is.
  const bool takeover = session.CurrentState() != DictationSession::State::Idle;
  if (takeover) run_->JoinRunningSession();
  const AudioSource source = MeetingSourceToCapture();
  {
    const std::lock_guard guard(captureLock_);
    captureSource_ = source;
  }
  BeginMeetingTranslation();
  StartOwnVoice();
  // Before the session starts, so that nothing treats the meeting as a plain dictation.
  wiring_.SetHistorySource(MeetingSource);
  session.Review = &DictationSession::NoReview;
  // The subtitles take the meeting over first: they hand what they heard before it to the history
  // and let go of the session's final text, which from now on is the participants' channel.
  Q_EMIT MeetingStarted(title);
  session.TranscriptOnlyFinished = [self = QPointer<MeetingControl>(this)](const QString& text) {
    if (self) self->RememberMeetingChannel(text);
  };
  if (takeover) {
    Unawaited::Run(HearParticipantsInSubtitlesRun(source));
  } else if (session.CurrentState() == DictationSession::State::Idle) {
    session.Toggle(false);
  }
  // However the meeting was started, an offer still open is answered by it.
  // Let go later: the offer's own answer may be what started the meeting.
  if (suggestion_) {
    MeetingSuggestionWindow* offer = suggestion_.release();
    offer->Window().close();
    offer->deleteLater();
  }
}

// The subtitles' run goes on as the participants' channel, on the participants' sound: what the
// subtitles heard before stays theirs, what follows is the meeting's.
QCoro::Task<> MeetingControl::HearParticipantsInSubtitlesRun(AudioSource source) {
  const AudioSource participants = source;
  const QString meeting = run_->MeetingId();
  const QPointer<MeetingControl> self(this);
  const auto same = [&self, &meeting] { return self && self->run_ && self->run_->MeetingId() == meeting; };
  const auto state = [&self] { return self->wiring_.Session->CurrentState(); };
  // A run still warming up has the subtitles' sound open already: it moves once it records.
  while (same() && state() == DictationSession::State::WarmingUp) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
  }
  // A run that ended meanwhile is revived on the participants' source.
  if (!same() || state() != DictationSession::State::Recording) co_return;
  try {
    const std::function<std::shared_ptr<SampleCapture>()> open = [participants] {
      return std::shared_ptr<SampleCapture>(WasapiSourceListing::Open(participants));
    };
    const std::shared_ptr<SampleCapture> capture = co_await QtConcurrent::run(open);
    if (!same()) co_return;
    if (self->wiring_.Session->ReplaceCapture(capture)) {
      Q_EMIT self->ParticipantsSourceChanged(participants.Name());
      co_return;
    }
    AppLog::Note(QStringLiteral("встреча: сессия субтитров не взяла звук собеседников"));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("встреча: звук собеседников не открылся — ") + AppLog::Loggable(failure));
  }
  // Never the subtitles' sound as the participants': the stopped session is revived on the
  // participants' source, or the meeting ends telling that they cannot be heard.
  if (same()) self->wiring_.Session->RequestStop();
}

// The user hears at once that the meeting is not being saved, from whichever thread found it.
// The notice says what happened in the interface's language; the folder and the failure's own
// words are the log's.
MeetingRun::StoreFailure MeetingControl::StoreFailureNotice() {
  return [self = QPointer<MeetingControl>(this)](const QString& folder, const QString& reason, const QString& reasonKey) {
    QMetaObject::invokeMethod(self, [self, folder, reason, reasonKey] {
      if (!self) return;
      self->storeFailure_ = QStringLiteral("%1: %2").arg(folder, reason);
      if (!self->wiring_.Notify) return;
      const Strings strings = self->strings_.Current();
      self->wiring_.Notify(self->Text("meeting.storeFailed.notification.title"),
                           self->Text("meeting.storeFailed.notification.body").arg(strings.get_Item(reasonKey)));
    }, Qt::QueuedConnection);
  };
}

void MeetingControl::KeepUnwrittenLines(const std::vector<MeetingRun::Line>& lines) {
  if (lines.empty()) return;
  QStringList said;
  for (const MeetingRun::Line& line : lines) {
    const char* label = line.Channel == ParticipantsChannel ? "overlay.meeting.participants" : "overlay.meeting.me";
    said.append(Text(label) + QStringLiteral(": ") + line.Text);
  }
  // The words are in no file: the user can paste them anywhere, unless another program holds the
  // clipboard.
  const bool copied = WindowsClipboard().TrySetText(said.join(QLatin1Char('\n')));
  AppLog::Note(QStringLiteral("встреча: %1 реплик не сохранились в записи; %2")
                   .arg(lines.size())
                   .arg(copied ? QStringLiteral("текст в буфере обмена") : QStringLiteral("буфер обмена занят, текст не сохранился")));
  if (!wiring_.Notify) return;
  wiring_.Notify(Text("meeting.storeFailed.notification.title"),
                 Text(copied ? "meeting.unwrittenLines.notification.body" : "meeting.unwrittenLines.notCopied.notification.body"));
}

void MeetingControl::NotifySoundKept(const QString& path) {
  AppLog::Note(QStringLiteral("встреча: запись не сохранилась, звук оставлен"));
  if (wiring_.Notify) {
    wiring_.Notify(Text("meeting.storeFailed.notification.title"), Text("meeting.soundKept.notification.body").arg(path));
  }
}

void MeetingControl::StartOwnVoice() {
  LendRecognizer();
  const QString detector = wiring_.VoiceDetectorFile;
  MeetingOwnVoice::MakeCutter cutter = [detector]() -> std::unique_ptr<MeetingOwnVoice::Cutter> {
    return std::make_unique<MeetingOwnVoice::SileroCutter>(
        SpeechSegmenter::Open(detector, 0.5F, 0.5F, 0.25F, 20.0F, MeetingSampleRate, 60.0F));
  };
  MeetingOwnVoice::Recognize recognize = [borrowed = recognizer_](const std::vector<float>& samples)
      -> std::optional<QString> {
    std::shared_ptr<SherpaRecognizer> recognizer;
    {
      const std::lock_guard guard(borrowed->Lock);
      recognizer = borrowed->Current;
    }
    if (!recognizer) return std::nullopt;
    return recognizer->Recognize(samples.data(), static_cast<std::int32_t>(samples.size()), MeetingSampleRate);
  };
  MeetingRun* run = run_.get();
  MeetingOwnVoice::OpenCapture open = [] {
    const std::optional<AudioSource> microphone = WasapiSourceListing::DefaultMicrophone();
    if (!microphone || !microphone->IsMicrophone()) {
      throw SystemFailureException::Refused(QStringLiteral("микрофона в системе не нашлось"));
    }
    return std::shared_ptr<SampleCapture>(WasapiSourceListing::OpenFollowing(*microphone));
  };
  ownVoice_ = std::make_shared<MeetingOwnVoice>(
      std::move(open), std::move(cutter), std::move(recognize), [run] { return run->ClockSeconds(); },
      [](const QString& line) { AppLog::Note(line); }, MeetingSampleRate, [] { return ImproveRecognitionStore().Load(); });
  // The owner's microphone: an input device by its id; the default one to begin with.
  ownVoice_->OpenMicrophone = [](const QString& id) {
    return std::shared_ptr<SampleCapture>(WasapiSourceListing::OpenFollowing(AudioSource::InputDevice{id, id}));
  };
  ownVoice_->CaptureLost = [self = QPointer<MeetingControl>(this), meeting = run_->MeetingId()] {
    QMetaObject::invokeMethod(qApp, [self, meeting] {
      if (self && self->run_ && self->run_->MeetingId() == meeting) self->TellOwnerChannelLost();
    }, Qt::QueuedConnection);
  };
  const std::optional<AudioSource> microphone = WasapiSourceListing::DefaultMicrophone();
  ownVoice_->SetMicrophoneId(microphone && microphone->AsInputDevice() ? std::optional(microphone->AsInputDevice()->Id)
                                                                       : std::nullopt);
  run_->ListenToOwner(ownVoice_);
}

QString MeetingControl::Heard() const {
  const QString heard = run_->Whole(wiring_.Session->Confirmed());
  return run_->OwnText().isEmpty() ? heard : (heard + QLatin1Char(' ') + run_->OwnText()).trimmed();
}

int MeetingControl::HeardCharacters() const { return run_ ? static_cast<int>(Heard().size()) : lastHeard_; }

bool MeetingControl::HearsOwner() const { return run_ && ownVoice_ && ownVoice_->Listening(); }

std::optional<int> MeetingControl::CountdownLeft() const {
  if (!countdown_ || !countdown_->Window().isVisible()) return std::nullopt;
  return countdown_->Seconds;
}

QString MeetingControl::SummaryFacts() const { return summary_->LastSummary(); }

QString MeetingControl::SummaryFailure() const { return summary_->LastRefusal(); }

void MeetingControl::EndMeeting(const QString& completion) {
  if (!run_) return;
  DictationSession& session = *wiring_.Session;
  const DictationSession::State state = session.CurrentState();
  if (state == DictationSession::State::WarmingUp || state == DictationSession::State::Recording) session.RequestStop();
  run_->StopOwnVoice();
  ownVoice_.reset();
  FinishMeetingTranslation();
  const QString heard = Heard();
  lastHeard_ = static_cast<int>(heard.size());

  std::unique_ptr<MeetingRun> run = std::move(run_);
  const QString id = run->MeetingId();
  if (!id.isEmpty()) {
    pendingTail_ = PendingTail{id, run->ParticipantsText(), run->Title(), run->ClockSeconds(), run->StreamOrigin()};
    // The stop may have ended the run already: no text will come from it.
    if (session.CurrentState() == DictationSession::State::Idle) WriteMeetingTail(run->ParticipantsText());
  }
  const QString wav = run->AudioPath();
  run->CloseAudio();
  // Held until the sound is converted and attached and the record has ended, so that another
  // copy's start leaves both alone meanwhile.
  const std::shared_ptr<MeetingRunLock> runLock = run->TakeRunLock();
  Unawaited::Run(CompleteMeetingAudio(id, wav, run->RecordWritten(), runLock));
  const std::int32_t seconds = run->Seconds();
  // The record ends once the queued line writes are in; the run is let go at the next end, by
  // when they are long done.
  ++closingRecords_;
  run->AfterPendingWrites([store = *wiring_.Store, id, completion, self = QPointer<MeetingControl>(this),
                           finished = run.get(), runLock] {
    // What the record still lacks after the last try does not end with the meeting. The run outlives
    // its own writes.
    const std::vector<MeetingRun::Line> unwritten = finished->UnwrittenLines();
    if (!unwritten.empty()) {
      QMetaObject::invokeMethod(self, [self, unwritten] {
        if (self) self->KeepUnwrittenLines(unwritten);
      }, Qt::QueuedConnection);
    }
    // Told whether or not the end could be written: the meeting is not recording any more.
    const auto closed = qScopeGuard([self, id] {
      QMetaObject::invokeMethod(self, [self, id] {
        if (!self) return;
        --self->closingRecords_;
        Q_EMIT self->MeetingClosed(id);
      }, Qt::QueuedConnection);
    });
    if (!id.isEmpty()) store.End(id, completion);
  });
  ended_ = std::move(run);

  {
    const std::lock_guard guard(captureLock_);
    captureSource_.reset();
  }
  if (countdown_) countdown_.release()->deleteLater();
  silenceStart_.reset();
  keptThroughSilence_ = false;
  Q_EMIT MeetingEnded();
  AppLog::Note(QStringLiteral("встреча: ") + QString::number(seconds) + QStringLiteral(" с, к остановке услышано ") +
               QString::number(heard.size()) + QStringLiteral(" символов"));
  bool shown = false;
  try {
    shown = CoreBridge::MeetingSummaryShown();
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("встреча: показ пересказа не спросился — ") + AppLog::Loggable(failure));
  }
  if (shown) summary_->AskAboutSummary(heard, seconds, id);
}

void MeetingControl::RememberMeetingChannel(const QString& text) {
  const QString meeting = run_ ? run_->MeetingId() : ended_ ? ended_->MeetingId() : QString();
  const QString before = wiring_.LastHistoryId ? wiring_.LastHistoryId() : QString();
  WriteMeetingTail(text);
  if (wiring_.RememberChannel) wiring_.RememberChannel(text);
  // The meeting's summary goes to the entry of its own channel text, not to whichever entry is
  // written last by the time the user asks for it.
  const QString written = wiring_.LastHistoryId ? wiring_.LastHistoryId() : QString();
  if (!written.isEmpty() && written != before) summary_->KeepHistoryEntry(meeting, written);
}

OverlayWindow MeetingControl::SummaryConfirmationWindow(const Strings& strings, std::function<void()> start) {
  auto window = std::make_unique<::SummaryConfirmationWindow>(strings);
  if (start) connect(window.get(), &::SummaryConfirmationWindow::Started, window.get(), std::move(start));
  return OverlayWindow::Of(std::move(window));
}

void MeetingControl::WriteMeetingTail(const QString& text) {
  if (!pendingTail_) return;
  const PendingTail pending = std::move(*pendingTail_);
  pendingTail_.reset();
  const bool continues = text.startsWith(pending.Prefix, Qt::CaseSensitive) || text.size() > pending.Prefix.size();
  const QString tail = continues ? text.mid(pending.Prefix.size()).trimmed() : QString();
  if (!tail.isEmpty()) {
    double end = pending.EndOffset;
    std::optional<double> start;
    if (pending.StreamOrigin) {
      const double origin = *pending.StreamOrigin;
      const std::int64_t confirmedEnd = wiring_.Session->ConfirmedEndAtStop();
      if (confirmedEnd > 0) end = std::clamp(origin + static_cast<double>(confirmedEnd) / MeetingSampleRate, origin, std::max(origin, pending.EndOffset));
      const std::int64_t fresh = wiring_.Session->FreshStartAtStop();
      if (fresh >= 0) start = std::clamp(origin + static_cast<double>(fresh) / MeetingSampleRate, origin, std::max(origin, end));
    }
    try {
      if (Store().AddLine(pending.Id, ParticipantsChannel, tail, end, {}, {}, {}, start).isEmpty()) {
        AppLog::Note(QStringLiteral("встреча: хвост собеседников не дописался — запись встречи не читается"));
      } else {
        AppLog::Note(QStringLiteral("встреча: хвост собеседников дописан, ") + QString::number(tail.size()) +
                     QStringLiteral(" символов"));
      }
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("встреча: хвост собеседников не дописался — ") + AppLog::Loggable(failure));
    }
  }
  TranslateMeetingTail(pending.Id);
  ApplyGeneratedMeetingTitle(pending.Id, pending.Title);
}

void MeetingControl::ApplyGeneratedMeetingTitle(const QString& id, const QString& startTitle) {
  try {
    const std::optional<nlohmann::json> record = Store().Load(id);
    if (!record) return;
    const auto title = record->find("title");
    if (title == record->end() || !title->is_string() || QString::fromStdString(title->get<std::string>()) != startTitle) {
      return;
    }
    const auto lines = record->find("lines");
    const nlohmann::json copied = lines != record->end() && lines->is_array() ? *lines : nlohmann::json::array();
    const auto started = record->find("startedAt");
    const qint64 seconds = started != record->end() && started->is_number() ? started->get<qint64>() : 0;
    const QString date = QLocale().toString(QDateTime::fromSecsSinceEpoch(seconds).date(), QLocale::ShortFormat);
    const QString generated = CoreBridge::MeetingTitle({}, copied, startTitle, QStringLiteral("Pelkovox"), date);
    if (!generated.isEmpty()) Store().Rename(id, generated);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("название встречи: ") + AppLog::Loggable(failure));
  }
}

QCoro::Task<> MeetingControl::CompleteMeetingAudio(QString id, QString wavPath, bool recordWritten,
                                                   [[maybe_unused]] std::shared_ptr<MeetingRunLock> runLock) {
  if (wavPath.isEmpty()) co_return;
  const QPointer<MeetingControl> self(this);
  ++completingAudio_;
  const auto completed = qScopeGuard([self] {
    if (self) --self->completingAudio_;
  });
  const QString wav = wavPath;
  const QString meeting = id;
  const MeetingStore store = *wiring_.Store;
  try {
    const std::function<QString()> encode = [wav] {
      return MeetingAudioEncoding::ToAac(wav, [](const QString& line) { AppLog::Note(line); });
    };
    const QString encoded = co_await QtConcurrent::run(encode);
    if (encoded == wav) co_return;
    if (!store.Has(meeting)) {
      QFile::remove(encoded);
      if (recordWritten && !store.SetAside(meeting)) {
        // The user deleted the meeting meanwhile.
        QFile::remove(wav);
      } else if (self) {
        // The record never reached the disk, or was set aside as damaged: the sound is all that is
        // left of the meeting. The WAV stays, as a record written late or mended would name it.
        self->NotifySoundKept(wav);
      }
    } else if (!QFileInfo(encoded).isFile()) {
      // The record keeps naming the WAV, which is still there.
      AppLog::Note(QStringLiteral("звук встречи оставлен в WAV: готового M4A нет на месте"));
    } else if (store.Load(meeting)) {
      try {
        store.AttachAudio(meeting, encoded, QStringLiteral("managed"));
      } catch (const std::exception&) {
        // The record still names what it did; one copy of the sound is enough.
        QFile::remove(encoded);
        throw;
      }
      if (store.AudioPath(meeting) == encoded) QFile::remove(wav);
    } else {
      // A record that cannot be read now may still name the WAV: both files stay for the next
      // start to settle.
      AppLog::Note(QStringLiteral("звук встречи оставлен в WAV: запись встречи не читается"));
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("звук встречи оставлен в WAV: ") + AppLog::Loggable(failure));
  }
}
