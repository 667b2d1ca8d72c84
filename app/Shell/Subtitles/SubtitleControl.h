#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <map>

#include "Dictation/DictationSession.h"
#include "Foundation/AudioSource.h"
#include "Foundation/Frame.h"
#include "Foundation/SharedStrings.h"
#include "Shell/ShellFeatures.h"
#include "Shell/Usage/UsageCounting.h"
#include "Subtitles/SubtitlesRun.h"
#include "Subtitles/Windows/SubtitleFlyout.h"
#include "Subtitles/Windows/SubtitleLanguageControls.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Subtitles/Windows/TranscriptionCompactWindow.h"

class DictationTranslator;
class QMenu;
class QQuickItem;
class ProgramDictation;
struct ShellHudChoices;
class SampleCapture;
class TranslationLanguagesModel;

// The shell's side of live subtitles: starts them (the window, the run, the session listening to
// the chosen source), keeps the look and the window's frame, swaps the window for the compact
// panel, watches the source, and stops them, waiting a bounded time for the last words and their
// translation before the transcript goes to the history once. UI thread only.
class SubtitleControl final : public QObject, public ShellSubtitles {
  Q_OBJECT

 public:
  // The bound on waiting for the last words and their translation at a stop.
  static constexpr int TailWaitMs = 5000;
  static constexpr int SourceWatchMs = 2000;
  // Runs `work` once the window has drawn its next frame; nothing without a window.
  static void AtNextFrameOf(SubtitlesWindow* window, std::function<void()> work);
  static constexpr int FrameSaveDelayMs = 350;

  struct Wiring {
    DictationSession* Session = nullptr;
    // Translates one phrase; may block (it runs on a pool thread). The reason is empty on success.
    std::function<QString(const QString& text, const QString& target, QString& reason)> Translate;
    // The dictation's target, else the first target the translator can reach: the target when the
    // subtitles name none.
    std::function<QString()> FallbackTarget;
    // Counts a finished session in the usage counters.
    UsageCounting::SubtitlesCount CountSession;
    // The key written into the history's next records: the chosen source's name.
    std::function<void(const QString& source)> SetHistorySource = [](const QString&) {};
  };

  // What a run was at the moment it was told to stop: its target and its seconds since the start.
  struct Stop {
    QString Target;
    double Seconds = 0;
    bool operator==(const Stop&) const = default;
    static Stop Capture(const SubtitlesRun& run);
  };

  SubtitleControl(const SharedStrings& strings, Wiring wiring);
  ~SubtitleControl() override;

  // Makes the program's control and hands the dictation microphone its listening source. Phrases
  // are translated from the languages the user speaks; the dictation's stored target stands in for
  // a target the look does not name.
  static void WireInto(ShellFeatures& features, ProgramDictation& dictation, const SharedStrings& strings,
                       std::shared_ptr<DictationTranslator> translator, const ShellHudChoices& choices);

  bool Exists() const override { return run_ != nullptr; }
  QWindow* SurfaceWindow() const override { return window_ ? &window_->Window() : nullptr; }
  bool KeepsOwnHistory() const override { return run_ && run_->KeepsHistory; }
  void Pump() override;
  void ShowStatus() override;
  void Toggle() override;
  void SaveForExit() override;

  void StopSubtitles();
  void Minimize();

  // The window's gear: the language popover in a flyout below the anchor.
  void ShowSubtitleSettings(QQuickItem* anchor);
  // The window's source button: the audio sources playing or listening now, at the anchor.
  QMenu* ShowSourceMenu(QQuickItem* anchor);
  // Makes the source the subtitles' own, remembers it, and moves a running session onto it.
  void ListenTo(const AudioSource& source);
  // The remembered source when it is present now; none otherwise.
  std::optional<AudioSource> RememberedListenSource();

  // A meeting starting takes the subtitles over: what was heard before it goes to the history on
  // its own, the window switches to meeting mode with the badge, and stopping or closing the window
  // ends the meeting through `endMeeting` until the meeting has ended.
  void MeetingStarted(const QString& badge, std::function<void()> endMeeting);
  void MeetingEnded();
  bool MeetingRuns() const { return static_cast<bool>(endMeeting_); }
  void UseSubtitlesForMeeting();
  // The translation target while the look's language mode shows translations (empty when none can
  // be had); none while it shows no translation.
  std::optional<QString> ShownTarget() const;
  // The look's JSON text, as stored.
  QString LookText() const { return QString::fromStdString(Look().dump()); }
  // The translation function the subtitles hand their run; a meeting translates its lines with it.
  const std::function<QString(const QString&, const QString&, QString&)>& TranslateFunction() const {
    return wiring_.Translate;
  }
  // While subtitles run, the capture of their chosen source, or of the default microphone when none
  // is chosen (failing without one); none while they do not run, for the dictation microphone.
  std::shared_ptr<SampleCapture> OpenSource() const;
  // Subtitles, or a meeting's, listen to their source through the session.
  bool Listens() const;

  // The source the next start listens to; none: the dictation microphone.
  std::optional<AudioSource> Source;
  // The translation languages whose readiness the status line shows and whose download the window
  // offers; none: no status.
  std::shared_ptr<TranslationLanguagesModel> Languages;
  // The window's look-up button: opens the word look-up window; none: the button does nothing.
  std::function<void()> OpenWordLookup;
  // What the source menu offers and switches while a meeting runs; set by the meeting's join.
  struct MeetingSources {
    // The participants' capture source; none: the menu marks the default microphone.
    std::function<std::optional<AudioSource>()> Capture;
    // The application whose sound the meeting captures; none: the system output.
    std::function<std::optional<AudioSource>()> Application;
    // The owner's microphone; none: the owner is not heard.
    std::function<std::optional<QString>()> MicrophoneId;
    // Each answers whether the meeting took the new source.
    std::function<QCoro::Task<bool>(std::optional<QString> id)> SwitchMicrophone;
    std::function<QCoro::Task<bool>(AudioSource application)> SwitchApplication;
  };
  MeetingSources Meeting;
  // While a meeting runs, whether its last line translation failed; the status line shows it in
  // place of the subtitles' own failure. None: only the subtitles' own.
  std::function<bool()> MeetingTranslationFailed;
  // After a choice in the popover: draws the open settings window's subtitle choices again; none:
  // nothing.
  std::function<void()> RefreshSettingsSection;
  // The tray's notification: why subtitles could not start. None: only the log tells.
  std::function<void(const QString& title, const QString& text)> Notify;
  // Subtitles asked for while a dictation had the session: they start once it is free.
  bool StartsWhenFree() const { return startWhenFree_; }

  SubtitlesWindow* Window() const { return window_.get(); }
  TranscriptionCompactWindow* Compact() const { return compact_.get(); }
  SubtitlesRun* Run() const { return run_.get(); }
  SubtitleLanguageControls* LanguageControls() const { return controls_.get(); }
  SubtitleFlyout* SettingsFlyout() const { return flyout_.get(); }
  QMenu* SourceMenu() const { return sourceMenu_.get(); }
  std::size_t PendingStops() const { return pending_.size(); }

 Q_SIGNALS:
  // A stopped run's transcript went to the history (or had nothing to keep).
  void Saved(const QString& historyId);
  // The popover chose another translation target.
  void TranslationTargetChanged();

 private:
  void Start();
  // The session went back to Idle: subtitles asked for during a dictation start now, and a run of
  // the subtitles' own that failed to start ends and says why.
  void SessionIdle();
  void EndFailedStart();
  // During a meeting the subtitles window carries the meeting: its toggle only hides and shows it.
  void HideOrShowForMeeting();
  void Restore();
  void ConnectWindow();
  void StopOrEndMeeting();
  void LanguageChanged();
  // Shows the stored look on the running subtitles and tells their run its mode, clean-up and
  // target.
  void FollowLook();
  void ForgetSource();
  QCoro::Task<> SwitchSubtitleSource();
  // Waits for a switch of the meeting's source chosen from the menu; the meeting's side logs the
  // failures it catches, this one what escapes it.
  static QCoro::Task<> AwaitMeetingSwitch(QCoro::Task<bool> switching);
  CoreBridge::Json Look() const;
  void KeepLook(const char* key, const CoreBridge::Json& value);
  void ApplyLook();
  QString Target() const;
  bool TranslationShown() const;
  QString Language(const QString& text);
  SubtitleTranslationStatus StatusNow() const;
  // The window's download of the target's models.
  QCoro::Task<> DownloadTranslation(QString target);
  void RestoreFrame();
  void FrameChanged();
  std::optional<Frame> CurrentFrame() const;
  bool ShowsNormally() const;
  void MakeCompact();
  void PlaceCompact();
  void WatchSource();
  void FlushFrame();
  QCoro::Task<> FinishStoppingSubtitles(std::shared_ptr<SubtitlesRun> run);
  void SaveSnapshot(SubtitlesRun& run, const Stop& stop);
  void Count(SubtitlesRun& run, const Stop& stop);

  SharedStrings strings_;
  Wiring wiring_;
  std::unique_ptr<SubtitlesWindow> window_;
  std::unique_ptr<TranscriptionCompactWindow> compact_;
  std::optional<QPoint> compactPosition_;
  std::shared_ptr<SubtitlesRun> run_;
  mutable std::mutex listeningLock_;  // the session opens its capture off the UI thread
  std::optional<AudioSource> listening_;
  // Whether subtitles listen now: without a chosen source they listen to the default microphone.
  bool listens_ = false;
  std::map<std::shared_ptr<SubtitlesRun>, Stop> pending_;
  QString lastBadge_;
  QStringList modesWithoutTranslation_;
  bool stopping_ = false;
  int sourceMissing_ = 0;
  QTimer sourceWatch_;
  QTimer frameSave_;
  std::optional<Frame> pendingFrame_;
  // The frame watch of the current window: frames count only once it has opened, and only a
  // frame other than the last one seen is saved.
  bool frameOpened_ = false;
  std::optional<Frame> lastFrame_;
  std::unique_ptr<SubtitleLanguageControls> controls_;
  std::unique_ptr<SubtitleFlyout> flyout_;
  std::unique_ptr<QMenu> sourceMenu_;
  std::function<void()> endMeeting_;
  bool startWhenFree_ = false;
  // The subtitles' session has recorded since their start: a later stop is no failed start.
  bool runRecorded_ = false;
  // The target whose download asked for in the window failed; empty when none did.
  QString downloadFailedFor_;
};
