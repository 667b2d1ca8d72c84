#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtQuick/QQuickWindow>
#include <QCoro/QCoroFuture>

#include "Dictation/DictationSession.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "MeetingWindows/EndCountdownWindow.h"
#include "Meetings/MeetingRun.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/ForegroundApp.h"
#include "Windows/WasapiSourceListing.h"
#include "Windows/Win32/NativeMethods.h"
#include "Foundation/Unawaited.h"

namespace {

constexpr double MeetingSoundLevel = 0.01;

double MeetingTickSeconds() { return static_cast<double>(NativeMethods::GetTickCount64()) / 1000.0; }

AudioSource MeetingApplicationOf(const QString& executable) {
  return AudioSource::Application{executable, WasapiSourceListing::PrettyName(QFileInfo(executable).fileName())};
}

bool SameMeetingExecutable(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

bool MeetingControl::ReadsMeetingAddress(bool sounding, const QString& executable, const QStringList& known) {
  return sounding || std::any_of(known.begin(), known.end(),
                                 [&](const QString& each) { return SameMeetingExecutable(each, executable); });
}

void MeetingControl::ObserveMeetings() {
  if (observing_) return;
  observing_ = true;
  Unawaited::Run(Observe());
}

MeetingControl::Snapshot MeetingControl::TakeSnapshot(const QStringList& known) {
  Snapshot snapshot;
  for (const auto& [executable, process] : WasapiSourceListing::ActiveProcesses()) {
    snapshot.Sounding.insert(process);
    snapshot.SoundingExecutables.insert(executable.toLower());
  }
  for (const auto& [executable, process] : WasapiSourceListing::ActiveProcesses(eCapture)) {
    snapshot.Microphone.insert(process);
  }
  const QSet<std::uint32_t> sounding = snapshot.Sounding;
  const ForegroundApp::Admission admission = [&](DWORD process, const QString& executable) {
    return ReadsMeetingAddress(sounding.contains(process), executable, known);
  };
  for (const ForegroundApp::Observation& each : ForegroundApp::All(admission)) {
    snapshot.Applications.push_back({each.Executable, each.ProcessId, each.Front.App, each.Front.WindowTitle,
                                     each.Front.Url, each.Front.Host});
  }
  return snapshot;
}

QCoro::Task<> MeetingControl::Observe() {
  QPointer<MeetingControl> self(this);
  QStringList known;
  for (const std::optional<AudioSource>* source : {&meetingApplication_, &acceptedApplication_, &suggestedApplication_}) {
    if (*source && (*source)->AsApplication()) known.append((*source)->AsApplication()->ExecutablePath);
  }
  try {
    const std::function<Snapshot()> take = [known] { return TakeSnapshot(known); };
    Snapshot snapshot = co_await QtConcurrent::run(take);
    if (!self) co_return;
    observed_ = snapshot;
    if (!run_) OfferFirstCandidate(snapshot);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("узнавание встречи: ") + AppLog::Loggable(failure));
  }
  if (self) observing_ = false;
}

void MeetingControl::OfferFirstCandidate(const Snapshot& snapshot) {
  struct Candidate {
    const Observed* Application;
    QString Service;
    QString Identity;
  };
  std::vector<Candidate> candidates;
  for (const Observed& application : snapshot.Applications) {
    const CoreBridge::MeetingCandidate answer =
        CoreBridge::MeetingCandidateFor(application.App, snapshot.Sounding.contains(application.ProcessId),
                                        application.Host, application.Url, application.WindowTitle,
                                        snapshot.Microphone.contains(application.ProcessId));
    if (answer.Found) candidates.push_back({&application, answer.Service, answer.Identity});
  }
  const QDateTime now = QDateTime::fromSecsSinceEpoch(UnixNow(), Qt::UTC);
  for (const Candidate& candidate : candidates) {
    if (sessionDeclines_.contains(candidate.Identity)) sessionDeclines_[candidate.Identity] = now;
  }
  ForgetEndedCallDeclines();
  if (std::none_of(candidates.begin(), candidates.end(),
                   [&](const Candidate& each) { return each.Identity == lastSuggestedIdentity_; })) {
    lastSuggestedIdentity_.clear();
  }
  if (suggestion_ || (wiring_.WizardOpen && wiring_.WizardOpen())) return;
  const QStringList silencedApplications = wiring_.Settings.Listed("silencedApplicationIDs");
  const QStringList silencedServices = wiring_.Settings.Listed("silencedServiceIDs");
  for (const Candidate& candidate : candidates) {
    if (sessionDeclines_.contains(candidate.Identity) || wiring_.Settings.WasDeclined(candidate.Identity)) continue;
    if (!CoreBridge::MeetingPrompt(candidate.Application->App, candidate.Service, silencedApplications, silencedServices)) {
      continue;
    }
    suggestedApplication_ = MeetingApplicationOf(candidate.Application->Executable);
    SuggestMeeting(candidate.Identity, suggestedApplication_->Name(), candidate.Service);
    return;
  }
}

AudioSource MeetingControl::MeetingSourceToCapture() {
  captureSwitched_ = false;
  std::optional<AudioSource> application = acceptedApplication_;
  if (!application) {
    for (const Observed& each : observed_.Applications) {
      if (observed_.Sounding.contains(each.ProcessId) && !each.Executable.isEmpty()) {
        application = MeetingApplicationOf(each.Executable);
        break;
      }
    }
  }
  acceptedApplication_.reset();
  meetingApplication_ = application;
  if (application && WasapiSourceListing::ProcessLoopbackWorks()) return *application;
  return AudioSource::InputDevice{WasapiSourceListing::kSystemOutputId, Text("overlay.meeting.badge")};
}

std::pair<bool, bool> MeetingControl::MeetingPresence() {
  if (captureSwitched_) return {true, true};
  // The owner speaking is someone speaking, in a call as in a room, where the people speak into the
  // owner's microphone and not through the computer.
  const std::int64_t ownPhrases = run_ ? run_->OwnPhrases() : 0;
  bool present = false;
  bool sound = ownPhrases > ownPhrasesSeen_ || (run_ && run_->TakeOwnLevel() > MeetingSoundLevel);
  ownPhrasesSeen_ = ownPhrases;
  if (meetingApplication_ && meetingApplication_->AsApplication()) {
    const QString& executable = meetingApplication_->AsApplication()->ExecutablePath;
    present = std::any_of(observed_.Applications.begin(), observed_.Applications.end(),
                          [&](const Observed& each) { return SameMeetingExecutable(each.Executable, executable); });
    sound = sound || observed_.SoundingExecutables.contains(executable.toLower());
  } else {
    sound = sound || wiring_.Session->CurrentRms() > MeetingSoundLevel;
  }
  const double now = MeetingTickSeconds();
  if (sound) lastSound_ = now;
  return {present, lastSound_ && now - *lastSound_ < SoundFreshSeconds};
}

void MeetingControl::ResetStuckCounters() {
  idleTicks_ = 0;
  attempts_ = 0;
}

void MeetingControl::TellOwnerChannelLost() {
  AppLog::Note(QStringLiteral("встреча: свой микрофон пропал — слова владельца больше не пишутся"));
  if (wiring_.Notify) {
    wiring_.Notify(Text("meeting.ownMicrophoneLost.notification.title"), Text("meeting.ownMicrophoneLost.notification.body"));
  }
}

void MeetingControl::RecoverMeetingCaptureIfStuck() {
  if (!run_) return;
  DictationSession& session = *wiring_.Session;
  const DictationSession::State state = session.CurrentState();
  if (state != DictationSession::State::Idle) {
    idleTicks_ = 0;
    if (state == DictationSession::State::Recording) attempts_ = 0;
    return;
  }
  // A model the user declined to prepare is no capture that died: a revival would only ask again.
  if (session.FailureKind() == QLatin1String("cancelled")) {
    AppLog::Note(QStringLiteral("встреча: модель распознавания не подготовлена — останавливаю встречу"));
    if (wiring_.Notify) {
      wiring_.Notify(Text("meeting.captureLost.notification.title"), Text("meeting.noRecognitionModel.notification.body"));
    }
    EndMeeting(QStringLiteral("interrupted"));
    return;
  }
  if (++idleTicks_ < StuckTicks) return;
  idleTicks_ = 0;
  ++attempts_;
  if (attempts_ <= RevivalAttempts) {
    AppLog::Note(QStringLiteral("встреча: канал собеседников молчит, пробую поднять заново (попытка ") +
                 QString::number(attempts_) + QStringLiteral(")"));
    session.Review = &DictationSession::NoReview;
    session.TranscriptOnlyFinished = [self = QPointer<MeetingControl>(this)](const QString& text) {
      if (self) self->RememberMeetingChannel(text);
    };
    session.Toggle(false);
    return;
  }
  AppLog::Note(QStringLiteral("встреча: канал собеседников не ожил после нескольких попыток — останавливаю встречу"));
  if (wiring_.Notify) {
    wiring_.Notify(Text("meeting.captureLost.notification.title"), Text("meeting.captureLost.notification.body"));
  }
  EndMeeting(QStringLiteral("interrupted"));
}

void MeetingControl::BeginMeetingTranslation() {
  if (!wiring_.Translate || !run_) return;
  translation_ = std::make_shared<MeetingTranslation>(
      *wiring_.Store, run_->MeetingId(), wiring_.Translate,
      [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); },
      [](const QString& line) { AppLog::Note(line); });
}

void MeetingControl::UpdateTranslation(const std::shared_ptr<MeetingTranslation>& translation,
                                       const nlohmann::json& record) {
  if (!translation || !wiring_.ShownTarget) return;
  if (const std::optional<QString> target = wiring_.ShownTarget()) translation->Update(record, *target);
}

QCoro::Task<> MeetingControl::UpdateTranslationFromStore(std::shared_ptr<MeetingTranslation> translation, QString id) {
  if (!translation) co_return;
  QPointer<MeetingControl> self(this);
  const std::function<std::optional<nlohmann::json>()> load = [store = Store(), id] { return store.Load(id); };
  const std::optional<nlohmann::json> record = co_await QtConcurrent::run(load);
  // The target is read now, after the load: a change made meanwhile is the one followed.
  if (self && record) self->UpdateTranslation(translation, *record);
}

QCoro::Task<bool> MeetingControl::SwitchMeetingApplication(AudioSource application) {
  const AudioSource chosen = application;
  if (!run_) co_return false;
  const QString meeting = run_->MeetingId();
  QPointer<MeetingControl> self(this);
  try {
    const std::function<std::shared_ptr<SampleCapture>()> open = [chosen] {
      return std::shared_ptr<SampleCapture>(WasapiSourceListing::OpenFollowing(chosen));
    };
    const std::shared_ptr<SampleCapture> capture = co_await QtConcurrent::run(open);
    const bool same = self && self->run_ && self->run_->MeetingId() == meeting;
    // A capture the session did not take closes with its last reference here.
    if (!same || !self->wiring_.Session->ReplaceCapture(capture)) co_return false;
    {
      const std::lock_guard guard(self->captureLock_);
      self->captureSource_ = chosen;
    }
    self->meetingApplication_ = chosen;
    self->captureSwitched_ = true;
    if (self->countdown_) self->countdown_->Window().hide();
    Q_EMIT self->ParticipantsSourceChanged(chosen.Name());
    co_return true;
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("источник встречи не сменился: ") + AppLog::Loggable(failure));
  }
  co_return false;
}

void MeetingControl::RefreshMeetingTranslation() {
  if (run_) Unawaited::Run(UpdateTranslationFromStore(translation_, run_->MeetingId()));
}

void MeetingControl::FinishMeetingTranslation() {
  if (run_) Unawaited::Run(UpdateTranslationFromStore(translation_, run_->MeetingId()));
  tailTranslation_ = std::move(translation_);
}

void MeetingControl::TranslateMeetingTail(const QString& id) {
  Unawaited::Run(UpdateTranslationFromStore(tailTranslation_, id));
  tailTranslation_.reset();
}

void MeetingControl::PumpPresentation() {
  const std::int64_t now = static_cast<std::int64_t>(NativeMethods::GetTickCount64());
  if (now - presentedAt_ < PresentationEveryMs) return;
  presentedAt_ = now;
  // A long meeting's record takes longer to read than a tick lasts: the next read waits for this one.
  if (!run_ || presentationReading_) return;
  Unawaited::Run(PresentFromStore(run_->MeetingId()));
}

QCoro::Task<> MeetingControl::PresentFromStore(QString id) {
  using Presented = std::shared_ptr<const PresentedRecord>;
  struct Read {
    Presented Record;
    double Ms = 0;
  };
  presentationReading_ = true;
  QPointer<MeetingControl> self(this);
  const Presented last = presented_ && presented_->Id == id ? presented_ : nullptr;
  // Never throws: a read that failed must not leave the presentation waiting for it for good.
  const std::function<Read()> read = [store = Store(), id, last] {
    const double started = TranscriptTimeline::Now();
    Read got;
    try {
      // Stamped before the read: a change made during it is read at the next tick.
      const std::optional<FileStamp> stamp = StampAt(store.PathFor(id));
      if (last && stamp && last->Stamp == *stamp) {
        got.Record = last;
      } else if (std::optional<nlohmann::json> record = store.Load(id); record && stamp) {
        QString text = QString::fromStdString(record->dump());
        got.Record = std::make_shared<const PresentedRecord>(PresentedRecord{id, *stamp, std::move(*record), std::move(text)});
      }
    } catch (const std::exception& failure) {
      AppLog::NoteFailure(QStringLiteral("встреча: запись не прочиталась для показа"), failure);
      got.Record.reset();
    }
    got.Ms = TranscriptTimeline::Now() - started;
    return got;
  };
  const Read got = co_await QtConcurrent::run(read);
  if (!self) co_return;
  self->presentationReading_ = false;
  if (!self->run_ || self->run_->MeetingId() != id || !got.Record) co_return;
  self->presented_ = got.Record;
  self->Present(got.Record->Record, got.Record->Text, got.Ms);
}

void MeetingControl::Present(const nlohmann::json& record, const QString& recordText, double readMs) {
  const double started = TranscriptTimeline::Now();
  UpdateTranslation(translation_, record);
  const double translated = TranscriptTimeline::Now();
  QString draft = wiring_.Session->Live();
  if (draft.startsWith(run_->ParticipantsText(), Qt::CaseSensitive)) {
    draft = draft.mid(run_->ParticipantsText().size()).trimmed();
  }
  const QString owner = wiring_.Settings.OwnerName();
  const QString look = wiring_.SubtitleLook ? wiring_.SubtitleLook() : QString();
  const QString signature = recordText + QChar(0x1F) + draft + QChar(0x1F) + owner + QChar(0x1F) + look;
  if (signature == presentationSignature_) {
    if (readMs + translated - started > 20) {
      TranscriptTimeline::Mark(QStringLiteral("встреча: холостой тик дорог"),
                               QStringLiteral("чтение записи %1 мс, перевод+сверка %2 мс, файл %3 КБ")
                                   .arg(QString::number(std::llround(readMs)),
                                        QString::number(std::llround(translated - started)),
                                        QString::number(recordText.toUtf8().size() / 1024)));
    }
    return;
  }
  presentationSignature_ = signature;
  const MeetingPresentationTiming timing{started - readMs, readMs, translated - started, wiring_.Session->ParseEnd(),
                                         wiring_.Session->ParseSound()};
  Q_EMIT PresentationChanged(record, owner, draft, timing);
}
