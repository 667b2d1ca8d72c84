#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Foundation/AudioSource.h"
#include "Foundation/Stores/FileStamp.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/SharedStrings.h"
#include "Meetings/MeetingRun.h"
#include "Meetings/MeetingTranslation.h"
#include "Shell/ShellFeatures.h"

class DictationSession;
class EndCountdownWindow;
class LanguageModel;
class MeetingOwnVoice;
class MeetingParticipantsOfSession;
class MeetingRun;
class MeetingRunLock;
class MeetingSuggestionWindow;
class MeetingSummaryFlow;
class ProgramDictation;
class SampleCapture;
class SherpaRecognizer;

// The shell's side of a meeting recording: starting and ending it, offering to record a call the
// observation noticed, remembering refusals, asking the core every second whether the meeting has
// ended (with a countdown the user can interrupt), writing the participants' last words, naming
// the stored meeting and compressing its sound. It chooses what the participants' channel
// captures, revives that capture when it dies and keeps the lines translated. The summary that may
// follow is `MeetingSummaryFlow`'s. UI thread only.
// How one presentation tick went, in milliseconds of the transcript timeline: its start, the record's
// reading, the translation and comparison, and the session run's last parse and the newest sound it
// covered.
struct MeetingPresentationTiming {
  double TickStarted = 0;
  double ReadMs = 0;
  double TranslateMs = 0;
  double ParseEnd = 0;
  double ParseSound = 0;
};

class MeetingControl final : public QObject, public ShellMeetings {
  Q_OBJECT

 public:
  static constexpr int StuckTicks = 40;
  static constexpr int RevivalAttempts = 3;
  static constexpr double DefaultDeclineSeconds = 30;
  static constexpr double SoundFreshSeconds = 4;
  static constexpr int PresentationEveryMs = 200;
  // How long the exit waits, after a meeting's stop, for its last words, its record's end and its
  // sound's conversion: the wait a stop gives the owner's last phrase.
  static constexpr int ExitWaitMs = 5000;

  struct Wiring {
    DictationSession* Session = nullptr;
    std::optional<MeetingStore> Store;
    MeetingSettingsStore Settings;
    // Writes a history entry of the participants' channel under the meeting's source key.
    std::function<void(const QString& text)> RememberChannel;
    // Sets the history source of the dictation's records; the meeting sets its own while it runs.
    std::function<void(const QString& source)> SetHistorySource = [](const QString&) {};
    // The tray's notification.
    std::function<void(const QString& title, const QString& text)> Notify;
    // Runs one of the shell's actions by its name, as the tray menu does.
    std::function<void(const QString& action)> Dispatch;
    // Translates a meeting line into the subtitles' target; none: lines stay untranslated.
    MeetingTranslation::Translate Translate;
    // The subtitles' translation target while their translation is shown (an empty target clears
    // the lines' translations); none while it is not shown, which leaves the lines as they are.
    std::function<std::optional<QString>()> ShownTarget;
    // The subtitles' look as JSON text: a view of the meeting is drawn again when it changes.
    std::function<QString()> SubtitleLook;
    // Whether the first-run wizard is open; offers wait until it is not.
    std::function<bool()> WizardOpen;
    // The voice detector that cuts the owner's phrases; a missing file leaves the owner unheard.
    QString VoiceDetectorFile;
    // The summary's language model; none: no summary is offered.
    std::shared_ptr<LanguageModel> Model;
    // The history entry written last: the one a meeting's channel text went to; empty when none.
    std::function<QString()> LastHistoryId;
    // Opens the history at a meeting's part ("audio", "summary").
    std::function<void(const QString& id, const QString& part)> OpenHistory;
    // Places the open history window beside a screen rectangle.
    std::function<void(const QRect& beside)> PlaceHistoryBeside;
  };

  // A detected call, the observation's fields plus the core's answer.
  struct Observed {
    QString Executable;
    std::uint32_t ProcessId = 0;
    QString App;
    QString WindowTitle;
    QString Url;
    QString Host;
  };

  MeetingControl(const SharedStrings& strings, Wiring wiring);
  ~MeetingControl() override;

  // Makes the program's control over its dictation and hands the dictation microphone the
  // participants' source while a meeting runs.
  static std::shared_ptr<MeetingControl> WireInto(ShellFeatures& features, ProgramDictation& dictation,
                                                  const SharedStrings& strings, Wiring wiring);

  // ShellMeetings.
  void ForgetDeclines() override { ForgetStoredCallDeclines(); }
  int MarkUnfinished() override;
  bool Running() const override { return run_ != nullptr; }
  void ObserveMeetings() override;
  void RecoverCapture() override { RecoverMeetingCaptureIfStuck(); }
  void Pump() override;
  void PumpPresentation() override;
  void AskAboutEnd() override;
  void TickConfirmation() override;
  void Toggle() override { ToggleMeeting(); }
  void EndForExit() override;
  QString MeetingRecordId() const override;
  OverlayWindow SummaryConfirmationWindow(const Strings& strings, std::function<void()> start) override;
  int HeardCharacters() const override;
  bool HearsOwner() const override;
  std::optional<int> CountdownLeft() const override;
  QString SummaryFacts() const override;
  QString SummaryFailure() const override;
  QString StoreFailure() const override { return storeFailure_; }
  MeetingSummaryFlow* Summaries() override { return summary_.get(); }
  QString LastSummarizedMeeting() const override;

  void ToggleMeeting();
  // Ends the running meeting, its record closed as `completion` ("completed", or "interrupted" when
  // the participants could not be heard any more).
  void EndMeeting(const QString& completion = QStringLiteral("completed"));
  void SuggestMeeting(const QString& identity, const QString& application, const QString& service);
  void Decline(const QString& identity);
  void ForgetEndedCallDeclines();
  void ForgetStoredCallDeclines();
  void ShowCountdown(std::int32_t seconds);
  // The subtitles' translation target changed: the running meeting's lines follow it.
  void RefreshMeetingTranslation();
  void RememberMeetingChannel(const QString& text);
  // The ended meeting's participants' words heard after its end, from the text its last run handed
  // over; nothing when no tail is pending.
  void WriteMeetingTail(const QString& text);
  void ApplyGeneratedMeetingTitle(const QString& id, const QString& startTitle);
  // `recordWritten`: the record reached the disk at least once, so a missing one was deleted.
  // `runLock` is only held: the meeting stays running for other copies until the sound is settled.
  QCoro::Task<> CompleteMeetingAudio(QString id, QString wavPath, bool recordWritten, std::shared_ptr<MeetingRunLock> runLock);
  QString MetWith();
  // The participants' source for a new meeting; also makes it the meeting application.
  AudioSource MeetingSourceToCapture();
  // Window present, application audio active.
  std::pair<bool, bool> MeetingPresence();
  void RecoverMeetingCaptureIfStuck();
  // The owner's microphone went away for good while the meeting heard it.
  void TellOwnerChannelLost();
  void ResetStuckCounters();
  // Whether a window's page address is read: its process is sounding or a known meeting application.
  static bool ReadsMeetingAddress(bool sounding, const QString& executable, const QStringList& known);
  // Moves the participants' capture onto another application while the same meeting runs.
  // Whether the participants' capture moved to the application.
  QCoro::Task<bool> SwitchMeetingApplication(AudioSource application);
  // The capture of the participants' source; none without a meeting.
  std::shared_ptr<SampleCapture> OpenParticipantsSource() const;

  MeetingRun* Run() const { return run_.get(); }
  // Whether the running meeting's last line translation failed.
  bool TranslationFailed() const { return translation_ && translation_->Failure.has_value(); }
  MeetingSuggestionWindow* Suggestion() const { return suggestion_.get(); }
  EndCountdownWindow* Countdown() const { return countdown_.get(); }
  const std::optional<AudioSource>& CaptureSource() const { return captureSource_; }
  const std::optional<AudioSource>& MeetingApplication() const { return meetingApplication_; }
  const std::optional<double>& SilenceStart() const { return silenceStart_; }
  const QHash<QString, QDateTime>& SessionDeclines() const { return sessionDeclines_; }
  bool Observing() const { return observing_; }
  // Whether live subtitles run: a meeting started meanwhile takes their session over.
  std::function<bool()> SubtitlesRunning;
  // The clock of the end question and of the refusals, in Unix seconds; tests move it.
  std::function<std::int64_t()> UnixNow = [] { return QDateTime::currentSecsSinceEpoch(); };

 Q_SIGNALS:
  // A meeting began recording under this title, and the running one ended. The subtitles take the
  // meeting over and give it back on these.
  void MeetingStarted(const QString& title);
  void MeetingEnded();
  // The ended meeting's end was written to its record, or could not be: it records no more.
  void MeetingClosed(const QString& id);
  // What a view of the running meeting shows changed: the record, the owner's name, the draft of
  // the participants' words not yet confirmed, and how the tick that found it went.
  void PresentationChanged(const nlohmann::json& record, const QString& ownerName, const QString& draft,
                           const MeetingPresentationTiming& timing);
  // The participants are heard from this source now.
  void ParticipantsSourceChanged(const QString& name);

 private:
  struct PendingTail {
    QString Id;
    QString Prefix;
    QString Title;
    double EndOffset = 0;
    std::optional<double> StreamOrigin;
  };
  struct Snapshot {
    std::vector<Observed> Applications;
    QSet<std::uint32_t> Sounding;
    QSet<QString> SoundingExecutables;  // lower case
    QSet<std::uint32_t> Microphone;     // processes using a microphone
  };

  void StartMeeting();
  void StartDeferredMeeting();
  QCoro::Task<> HearParticipantsInSubtitlesRun(AudioSource source);
  void StartOwnVoice();
  MeetingRun::StoreFailure StoreFailureNotice();
  // The lines the ended meeting's record could not take go to the clipboard, and the user is told.
  void KeepUnwrittenLines(const std::vector<MeetingRun::Line>& lines);
  void NotifySoundKept(const QString& path);
  // The session's recogniser as it is now, for the owner's channel.
  void LendRecognizer();
  QCoro::Task<> Observe();
  static Snapshot TakeSnapshot(const QStringList& known);
  void OfferFirstCandidate(const Snapshot& snapshot);
  void BeginMeetingTranslation();
  // The translation looks at a record already in hand (the presentation's tick has just read it).
  void UpdateTranslation(const std::shared_ptr<MeetingTranslation>& translation, const nlohmann::json& record);
  // Reads the stored meeting off the UI thread first: a long meeting's record takes a while to read.
  QCoro::Task<> UpdateTranslationFromStore(std::shared_ptr<MeetingTranslation> translation, QString id);
  // The presentation's tick after its record was read off the UI thread.
  QCoro::Task<> PresentFromStore(QString id);
  void Present(const nlohmann::json& record, const QString& recordText, double readMs);
  void FinishMeetingTranslation();
  void TranslateMeetingTail(const QString& id);
  QString Text(const char* key) const;
  MeetingStore& Store() { return *wiring_.Store; }
  // What the running meeting heard: the participants' whole text and the owner's words.
  QString Heard() const;

  SharedStrings strings_;
  Wiring wiring_;
  std::unique_ptr<MeetingParticipantsOfSession> participants_;
  std::unique_ptr<MeetingRun> run_;
  // The last ended run, kept until its queued writes are surely done.
  std::unique_ptr<MeetingRun> ended_;
  std::shared_ptr<MeetingOwnVoice> ownVoice_;
  std::unique_ptr<MeetingSummaryFlow> summary_;
  std::unique_ptr<MeetingSuggestionWindow> suggestion_;
  std::unique_ptr<EndCountdownWindow> countdown_;
  QString lastSuggestedIdentity_;
  QString lastSuggestedApplication_;
  QString detectedName_;
  // What the last store failure notice told.
  QString storeFailure_;
  QHash<QString, QDateTime> sessionDeclines_;
  QHash<QString, double> declineLifetimes_;
  std::optional<double> silenceStart_;
  // Keep recording was pressed: the silence it answered is not counted down again, only one that
  // follows the meeting being heard once more.
  bool keptThroughSilence_ = false;
  std::optional<PendingTail> pendingTail_;
  // The characters the last ended meeting heard.
  int lastHeard_ = 0;
  // A meeting asked for while the session was busy: an offer's Record pressed during a dictation,
  // or "Record meeting" pressed while the session finished its last run (the meeting just ended).
  // It starts once the session is free.
  bool startWhenFree_ = false;
  // Ended meetings whose record's end, and sounds whose conversion, are still under way.
  int closingRecords_ = 0;
  int completingAudio_ = 0;

  // The participants' source, read by the capture opener off the UI thread.
  mutable std::mutex captureLock_;
  std::optional<AudioSource> captureSource_;
  std::optional<AudioSource> meetingApplication_;
  std::optional<AudioSource> acceptedApplication_;
  std::optional<AudioSource> suggestedApplication_;
  bool captureSwitched_ = false;
  bool observing_ = false;
  Snapshot observed_;
  std::optional<double> lastSound_;
  // The owner's phrases the presence has counted as sound.
  std::int64_t ownPhrasesSeen_ = 0;
  int idleTicks_ = 0;
  int attempts_ = 0;
  std::shared_ptr<MeetingTranslation> translation_;
  std::shared_ptr<MeetingTranslation> tailTranslation_;
  std::int64_t presentedAt_ = 0;
  // A read of the record for the presentation is under way: one at a time.
  bool presentationReading_ = false;
  QString presentationSignature_;
  // The record the presentation read last, with its file's stamp from before the read: a tick that
  // finds the file as it was shows it again without reading and decoding a long meeting anew.
  struct PresentedRecord {
    QString Id;
    FileStamp Stamp;
    nlohmann::json Record;
    QString Text;
  };
  std::shared_ptr<const PresentedRecord> presented_;
  // The session's recogniser, which the owner's channel borrows: refreshed on the UI thread, read
  // by the channel's worker.
  struct BorrowedRecognizer {
    std::mutex Lock;
    std::shared_ptr<SherpaRecognizer> Current;
  };
  std::shared_ptr<BorrowedRecognizer> recognizer_ = std::make_shared<BorrowedRecognizer>();
};
