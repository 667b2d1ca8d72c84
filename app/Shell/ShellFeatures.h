#pragma once

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtGui/QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Dictation/DictationSession.h"
#include "Foundation/CoreBridge/BugHunt.h"
#include "Foundation/SharedStrings.h"
#include "Settings/ShellSettingsWindow.h"
#include "Windows/OverlayWindow.h"

class MeetingSummaryFlow;
class DictationHudWindow;
class HistoryWindow;
class HoverPanelWindow;
class HoverTranslation;
class LoginWindow;
class OnboardingWindow;
class PinnedTranslationWindow;
class PressSession;
class Strings;
class SubtitlesWindow;
class TranscriptionCompactWindow;
class UsageCounters;
class WordLookupWindow;

// What the shell drives of the features it wires into the running program. Each family is one
// small interface whose own answers mean "not in this program yet": nothing runs, nothing opens.
// The features replace them as they are wired in; the tests record what the shell asks.

// The dictation: the session, its microphone and its press handling.
class ShellDictation {
 public:
  virtual ~ShellDictation() = default;
  virtual DictationSession::State State() const { return DictationSession::State::Idle; }
  // What went wrong with the last dictation; empty when nothing did.
  virtual QString Failure() const { return {}; }
  virtual void WarmUp() {}
  // Opens the dictation microphone ahead of the first dictation and starts its keep-alive review.
  virtual void PrewarmMicrophone() {}
  // The session the shell's press handling drives; none: presses go nowhere.
  virtual PressSession* Presses() { return nullptr; }
  // Inserts the last dictated text again.
  virtual void InsertLast() {}
  // Stops watching microphones and closes the kept-open capture.
  virtual void ReleaseMicrophone() {}
  // The microphone's loudness in the running dictation; 0 without one.
  virtual double CurrentRms() const { return 0; }
  // Brings the HUD up to date with the session, beside the feedback's own timer.
  virtual void UpdateHud() {}
  // The running dictation's confirmed text; empty without one.
  virtual QString Confirmed() const { return {}; }
  // The text the last dictation delivered; empty before the first.
  virtual QString LastInserted() const { return {}; }
  // The exit cuts the dictation under way short: what was heard of it is kept.
  virtual void KeepForExit() {}
  // The history was cleared: the paste-last action has nothing to type any more.
  virtual void ForgetLastInserted() {}
  // Forgets the recogniser now, or at the session's next change to Idle while it is busy; true
  // when it was forgotten now.
  virtual bool ForgetRecognizer() { return true; }
  virtual void Dispose() {}
};

// Meetings: call observation, the running meeting and its summary confirmation.
class ShellMeetings {
 public:
  virtual ~ShellMeetings() = default;
  virtual void ForgetDeclines() {}
  // Marks meetings left without an end as interrupted and answers how many.
  virtual int MarkUnfinished() { return 0; }
  virtual bool Running() const { return false; }
  virtual void ObserveMeetings() {}
  virtual void RecoverCapture() {}
  virtual void Pump() {}
  virtual void PumpPresentation() {}
  virtual void AskAboutEnd() {}
  virtual void TickConfirmation() {}
  // Starts a meeting recording, or ends the running one.
  virtual void Toggle() {}
  // At exit: ends the running meeting as its stop does and waits, within a bound, for what the
  // stop leaves to finish.
  virtual void EndForExit() {}
  // The record id of the running meeting; empty when none runs.
  virtual QString MeetingRecordId() const { return {}; }
  // The characters heard by the running meeting, or by the last one when none runs.
  virtual int HeardCharacters() const { return 0; }
  // Whether the running meeting hears the owner's microphone yet.
  virtual bool HearsOwner() const { return false; }
  // The seconds left on the end countdown while it is shown; none while it is not.
  virtual std::optional<int> CountdownLeft() const { return std::nullopt; }
  // The last meeting summary's facts (a JSON array text) and why it has none; both empty before
  // one has ended.
  virtual QString SummaryFacts() const { return {}; }
  virtual QString SummaryFailure() const { return {}; }
  // The folder and reason of the last meeting record or sound that could not be stored, as the
  // user was told; empty while none failed.
  virtual QString StoreFailure() const { return {}; }
  // The summary confirmation window, whose start button runs `start`; none without meetings.
  virtual OverlayWindow SummaryConfirmationWindow(const Strings& strings, std::function<void()> start) {
    (void)strings;
    (void)start;
    return {};
  }
  // The meetings' summaries: the lines and names a summary reads and the model it runs on; none
  // without meetings.
  virtual MeetingSummaryFlow* Summaries() { return nullptr; }
  // The record id of the meeting whose summary the tray announced last; empty before one was.
  virtual QString LastSummarizedMeeting() const { return {}; }
};

// Live subtitles and their compact panel.
class ShellSubtitles {
 public:
  virtual ~ShellSubtitles() = default;
  virtual bool Exists() const { return false; }
  // The subtitles window; none while there is none.
  virtual QWindow* SurfaceWindow() const { return nullptr; }
  // Standalone subtitles keep their own history; a meeting's subtitles do not.
  virtual bool KeepsOwnHistory() const { return false; }
  virtual void Pump() {}
  // The translation status on the subtitles window, and on the compact panel while it shows.
  virtual void ShowStatus() {}
  virtual void Toggle() {}
  // Ends the frame watch, saving a pending frame, and keeps the run's state for the next start.
  virtual void SaveForExit() {}
};

// Secretary mode.
class ShellSecretary {
 public:
  virtual ~ShellSecretary() = default;
  virtual bool Exists() const { return false; }
  virtual void Pump() {}
  virtual void Toggle() {}
  virtual void SaveForExit() {}
  // A second press within the double-press window: the run ends without delivering anything.
  virtual void Cancel() {}
  // A later press: the run stops and delivers, for `reason` ("secondPress").
  virtual void Stop(const QString& reason) { (void)reason; }
  // The session settled on toggle mode: the run begins.
  virtual void StartPipeline() {}
  // The session went idle: the run reports its usage and is let go.
  virtual void EndWithSession() {}
  // Whether the run has a field to put its pieces into.
  virtual bool HasTarget() const { return false; }
  // The history outcome of the last run; none when it recorded nothing.
  virtual std::optional<QString> Outcome() const { return std::nullopt; }
  // The words of the last run as heard and the language its pieces were translated into; none
  // when it translated none.
  virtual std::optional<std::pair<QString, QString>> Translation() const { return std::nullopt; }
  // The HUD's secretary pause and choices, on a change of the HUD's look.
  virtual void ShowControls() {}
  // The pieces sent by the running secretary run, or by the last one when none runs.
  virtual int PiecesSent() const { return 0; }
};

// The windows the shell opens on demand.
class ShellWindows {
 public:
  virtual ~ShellWindows() = default;
  virtual void OpenDemo() {}
  virtual void OpenSignIn() {}
  // The reports board, at one report or at none.
  virtual void OpenMyReports(std::optional<std::int64_t> report) { (void)report; }
  virtual void NewBugReport() {}
  // The report forms' actions (`fromMenu`: from the tray menu rather than a key).
  virtual void SuggestFeature(bool fromMenu) { (void)fromMenu; }
  virtual void ReportLastDictation(bool fromMenu) { (void)fromMenu; }
  // The history window, at a meeting and its tab ("summary", "raw", "audio") when given.
  virtual void OpenHistory(const QString& meetingId, const QString& tab) {
    (void)meetingId;
    (void)tab;
  }
  virtual void OpenStartupProblems() {}
  // The keyboard report, asked for from the tray menu or by its key combination.
  virtual void OpenKeyboardReport(bool fromMenu) { (void)fromMenu; }
  // The settings window was made: its account page's requests go to the account wiring.
  virtual void WireAccountSettings(ShellSettingsWindow& window) { (void)window; }
  // Creates the HUD window and lays it out once off screen.
  virtual void MakeHud() {}
  // Closes the HUD window and forgets it; the next dictation makes a new one.
  virtual void CloseHud() {}
  // The HUD's level meter, when the HUD exists.
  virtual void ShowLevel(double level) { (void)level; }
  // Switches the first-run wizard, the demonstrations, the reports board, what's new, the
  // start-up problems window, the HUD and its live-text chips to the interface language now chosen.
  virtual void Relanguage() {}
  // The first-run wizard when due, then what's new when due.
  virtual void ShowFirstRun() {}
  // The first-run wizard from its first step, whatever its progress; an open one is closed first.
  virtual void ReopenFirstRun() {}
  // The start-up problems window, when there are problems to show.
  virtual void CheckStartupProblems() {}
  // Closes the account profile editor, the demonstrations, what's new and the start-up problems.
  virtual void CloseForExit() {}
  virtual bool FirstRunOpen() const { return false; }
  // An open first-run wizard is about to close for the program's restart, not left by the user.
  virtual void MarkFirstRunRestarting() {}
  // Whether an open demonstration takes the paste-last action (`fromMenu`: from the tray menu), so
  // that nothing is pasted elsewhere.
  virtual bool TakesPasteLast(bool fromMenu) { (void)fromMenu; return false; }
};

// The services that run beside the windows: usage, smart keyboard, hover,
// translation, local models, account and updates.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  virtual void StartUsage() {}
  virtual void StartSmartKeyboard() {}
  virtual void WarmTranslator() {}
  virtual void StartUpdateWatches() {}
  // Offers a newer build of the program, when one was found and not offered in this run yet.
  virtual void OfferSelfUpdateIfReady() {}
  // The recognition model's update: its offer checked again (and perhaps asked about), and the
  // installation of an accepted revision.
  virtual void CheckModelUpdate() {}
  virtual void InstallModelUpdate(const QString& revision) { (void)revision; }
  // Brings the installed recognition tier in line with the wanted one, in the background.
  virtual void ReconcileRecognitionTier() {}
  // The reports board's first refresh and its timer.
  virtual void StartReports() {}
  // Signing out: the reports board's running work stops.
  virtual void CancelBoardWork() {}
  // Someone signed in or out: the bug report form and the board follow the account.
  virtual void HuntAccountChanged() {}
  virtual bool SmartKeyboardOffered() const { return false; }
  // Whether the running smart keyboard's raw-input watch is active; none while it does not run.
  virtual std::optional<bool> SmartKeyboardWatching() const { return std::nullopt; }
  // The modifier whose double tap undoes the running smart keyboard's last repair (0 Shift,
  // 1 Control, 2 Alt); none while it does not run or when the undo is a key combination.
  virtual std::optional<int> SmartKeyboardUndoModifier() const { return std::nullopt; }
  virtual std::optional<CoreBridge::HuntMenuState> HuntState() const { return std::nullopt; }
  // Refused key combinations and a denied microphone, for the menu's warnings.
  virtual bool HotkeyWarning() const { return false; }
  virtual bool PermissionsWarning() const { return false; }
  virtual void ToggleHover() {}
  // The hover settings changed: a hover translation still under way is dropped, and the next one
  // starts over with the new settings.
  virtual void CancelPendingHover() {}
  // The interface language changed: the hover panel, which draws its texts once, is closed, and
  // the next hover makes it again in the new language.
  virtual void RelanguageHover() {}
  virtual void TranslateUnderCursor() {}
  // The voice prompt's dictation, reviewed in the prompt popup before the local model answers it.
  virtual void StartPromptDictation() {}
  // The hover modifiers went down: translate under the pointer and follow it; and up again.
  virtual void HoverHeld() {}
  virtual void HoverReleased() {}
  virtual void ToggleSmartKeyboard() {}
  virtual void UndoSmartKeyboard() {}
  virtual void ConvertSmartKeyboardSelection() {}
  // The interface language changed: the running smart keyboard reads its tables and settings again.
  virtual void RefreshSmartKeyboard() {}
  // Registers the smart keyboard's combinations and the keyboard report's again, as its settings,
  // the availability and the report consent now say.
  virtual void RegisterSmartKeyboardHotkeys() {}
  // The program inserted text into another program's field: what the smart keyboard last typed
  // there no longer ends at the caret.
  virtual void ExternalInsertHappened() {}
  // Shutdown: the running Google sign-in, the usage and self-update timers, the model installers.
  virtual void StopForExit() {}
  // Releases the judge and the local language model, on a thread of the shell's that the exit
  // waits for only a bounded time.
  virtual void ReleaseLocalModels() {}
  // The final send of the usage counters, on a thread of the shell's that is joined; it ends soon
  // after `cancellation` is cancelled, which the shell does once it has waited 3 s.
  virtual void SendUsageFinal(CancellationToken cancellation) { (void)cancellation; }
  virtual void DisposeTranslatorAndKeyboard() {}
  virtual void DisposeReports() {}
};

// The local language model's tasks run on their own: the dictation's chosen translation, its
// refinement, a restyle in a named style and a summary of a given text, with what the last of them
// left behind. Nothing translates, refines, restyles or summarises here.
class ShellModelTasks {
 public:
  // A refined translation (empty when refused) and the refusal's reason (empty when none).
  struct Refined {
    QString Text;
    QString Reason;
  };

  virtual ~ShellModelTasks() = default;
  // The translation into the chosen target and the failure text (empty when it translated).
  virtual std::pair<QString, QString> TranslateChosen(const QString& text) { return {text, QString()}; }
  // A new dictation begins: the HUD no longer shows the translation notice of the one before.
  virtual void ForgetTranslationNotice() {}
  // The dictionary translation refined by the local model for the current target; `note` hears
  // the refiner's log lines. Blocks until the model has answered.
  virtual Refined Refine(const QString& source, const QString& translation,
                         const std::function<void(const QString&)>& note) {
    (void)source;
    (void)translation;
    (void)note;
    return {QString(), QStringLiteral("rewriter.modelDownloading")};
  }
  // Makes the style the current one and stores it.
  virtual void RememberStyle(const QString& style) { (void)style; }
  // The text rewritten in the style; the text itself when it could not be. Any thread.
  virtual QString RestyleAs(const QString& text, const QString& style) {
    (void)style;
    return text;
  }
  // Why the last restyle kept its text; empty when it succeeded.
  virtual QString StyleFailure() const { return {}; }
  // The tokens and seconds of the local model's last generation.
  virtual std::pair<std::int32_t, double> LastCost() const { return {0, 0}; }
  // The meeting summary of one participants' line holding the whole text, spoken in `from` and
  // written in `to`, on a pool task: the facts as a JSON array text, empty when there is none.
  virtual QFuture<QString> SummarizeForTools(const QString& text, const QString& from, const QString& to) {
    (void)text;
    (void)from;
    (void)to;
    return QtFuture::makeReadyFuture(QString());
  }
  // The last tool summary's facts and why it has none.
  virtual QString SummaryFacts() const { return {}; }
  virtual QString SummaryFailure() const { return {}; }
};

// The features' session and windows as the endurance harness looks at them; a getter not given, or
// answering none, means the object is not in this program or not made yet.
struct ShellLooks {
  std::function<DictationSession*()> Session;
  std::function<DictationHudWindow*()> Hud;
  std::function<HoverPanelWindow*()> HoverPanel;
  // The hover translation the panel shows runs of; none until the first hover.
  std::function<HoverTranslation*()> Hover;
  std::function<PinnedTranslationWindow*()> Pinned;
  std::function<WordLookupWindow*()> WordLookup;
  std::function<SubtitlesWindow*()> Subtitles;
  std::function<TranscriptionCompactWindow*()> Compact;
  std::function<HistoryWindow*()> History;
  std::function<LoginWindow*()> SignIn;
  std::function<OnboardingWindow*()> Wizard;
};

// One of each family; the ones not given stay "not in this program yet".
struct ShellFeatures {
  std::shared_ptr<ShellDictation> Dictation = std::make_shared<ShellDictation>();
  std::shared_ptr<ShellMeetings> Meetings = std::make_shared<ShellMeetings>();
  std::shared_ptr<ShellSubtitles> Subtitles = std::make_shared<ShellSubtitles>();
  std::shared_ptr<ShellSecretary> Secretary = std::make_shared<ShellSecretary>();
  std::shared_ptr<ShellWindows> Windows = std::make_shared<ShellWindows>();
  std::shared_ptr<ShellServices> Services = std::make_shared<ShellServices>();
  std::shared_ptr<ShellModelTasks> ModelTasks = std::make_shared<ShellModelTasks>();
  // The interface texts the features make their windows and captions with, which the shell replaces
  // when the interface language changes; none: the shell loads its own.
  std::optional<SharedStrings> Texts;
  // The process's one set of usage counters; none counts nothing.
  std::shared_ptr<UsageCounters> Usage;
  // None: the settings window is not in this program yet, and opening it does nothing.
  SettingsWindowFactory MakeSettingsWindow;
  ShellLooks Looks;
};
