#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QTimer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"
#include "Onboarding/OnboardingAboutStep.h"
#include "Onboarding/OnboardingAutoAdvance.h"
#include "Onboarding/OnboardingStore.h"
#include "Onboarding/OnboardingTelemetry.h"
#include "Onboarding/OnboardingTryoutView.h"
#include "Onboarding/TourPager.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Windows/WindowsPermissions.h"

class ChosenTranslationLanguages;
class GoogleAccountButton;
class MeetingAudioPlayer;
class QQuickItem;
class QQuickWindow;

// The first-run wizard: the frame around one step's page, the choice of the step to show out of
// the core's step list, and the rules for moving on. Progress is saved on every step shown.
class OnboardingWindow : public QObject {
  Q_OBJECT
 public:
  // The shell's dictation as the try-out sees it.
  struct Hooks {
    // "Idle", "WarmingUp", "Recording" or "Finishing".
    std::function<QString()> DictationState;
    // The label of the combination bound to a role, empty when none is.
    std::function<QString(const QString& role)> ShortcutFor;
    // The label of the role's combination when another program holds it, empty otherwise.
    std::function<QString(const QString& role)> TakenShortcutFor;
    // Whether the recognition model is loaded and ready to dictate.
    std::function<bool()> ModelReady;
    // Loads the recognition model; true when it did.
    std::function<QCoro::Task<bool>()> UnpackModel;
    // Opens the history window; none: the tour's history button does nothing.
    std::function<void()> OpenHistory;
    // Ends the dictation under way without delivering it.
    std::function<void()> EndDictation;
  };

  // What the window reads from the rest of the program.
  struct Environment {
    // The microphone's permission; the system's by default.
    std::function<PermissionState()> Microphone;
    // The recognition model installer's state now; the program's installer by default.
    std::function<RecognitionModelInstaller::Snapshot()> Model;
    // Whether the voice-activity model lies beside the program; its file by default.
    std::function<bool()> VadPresent;
    // The shell's dictation; none: the model counts as prepared and nothing is watched.
    std::optional<Hooks> Shell;
    // Whether the user is signed in outside this window; the account file's e-mail by default.
    std::function<bool()> SignedInBefore;
    // Opens a page of the system's settings; the system's opener by default.
    std::function<void(const QString&)> OpenSettingsPage;
    // Makes sure the recognition model is installed, without waiting; nothing by default.
    std::function<void()> EnsureModel;
    // Binds the final page's start-at-login toggle and its note; the system's switch by default.
    std::function<void(QQuickItem& toggle, QQuickItem& note, const Strings& strings)> LaunchAtLogin;
    // What the user saw and did; none records nothing. The shell keeps it across a rebuild.
    std::shared_ptr<OnboardingTelemetry> Telemetry;
    // Runs the automatic advance after its delay; a timer of the window by default.
    OnboardingAutoAdvance::Scheduler Later;
    // The translation languages the languages step shows and prepares, which the shell gives as the
    // program's own; none: a model of the window's own, made when the step first needs it.
    std::shared_ptr<ChosenTranslationLanguages> Languages;
    // Reads the downloadable catalogue for the languages step; the languages card's own by default.
    std::function<QCoro::Task<void>()> RefreshCatalog;
    // Sends the about step's answers; the account service within 3 s by default.
    OnboardingAboutStep::Sender SendAboutAnswers;
    // Whether the smart keyboard can be offered: a Russian or Ukrainian layout is installed.
    std::function<bool()> SmartKeyboardAvailable;
    // The tour's meeting sample; "Onboarding/meeting-sample.m4a" beside the program by default.
    QString MeetingSample;
  };

  // What was typed into the account form, carried over a rebuild of the window.
  struct Draft {
    QString Email;
    QString Password;
    bool operator==(const Draft&) const = default;
  };

  OnboardingWindow(Strings strings, OnboardingStore store, Environment environment = {});
  ~OnboardingWindow() override;

  // Where the wizard opens on a working area: its middle, with the window's top left corner kept
  // on the area when the area is the smaller.
  static QPoint MiddleOf(const QRect& area, const QSize& size);

  void Open();
  QQuickWindow& Window() const { return *window_; }
  // A named element of the frame or of the step's page.
  QQuickItem* Element(const QString& name) const;

  void Show(const QString& rawStep);
  bool CanAdvance() const;
  // On the try-out, whether the view allows moving on; elsewhere as `CanAdvance`.
  bool CanAdvance(const OnboardingTryoutView& view) const;
  bool IsSignedIn() const;
  bool EntryDone() const { return entrySucceeded_; }
  const QString& EntryMessageKey() const { return entryMessageKey_; }

  // The account step. The shell runs the entries and tells the outcome with `TellAboutEntry`:
  // "success" shows the message key's text (a plain "signed in" without one) and moves on by
  // itself 3 s later while still on the step; any other outcome shows the failure key's text.
  void TellAboutEntry(const QString& outcome, const QString& messageKey, const QString& failureKey);
  // Set by the shell while an e-mail entry runs, and by a Google sign-in.
  void SetBusy(bool busy);
  bool Busy() const { return busy_; }
  void RefreshAccountControls();
  bool AutoAdvanceStillApplies() const;
  Draft AccountDraft() const;
  void RestoreAccountDraft(const Draft& draft);
  // The account page's fields: the remembered draft goes into them.
  void TrackAccountFields(QQuickItem* email, QQuickItem* password);
  // The account page's Google button.
  void TrackGoogleButton(GoogleAccountButton* button);
  // The running Google sign-in's cancel; empty while none runs.
  const std::function<void()>& GoogleCancel() const { return googleCancel_; }
  // Takes over the Google sign-in that the window this one replaces had started.
  void TakeGoogleSignIn(std::function<void()> cancel);
  // The Google button's work: marks the window busy and runs the shell's sign-in.
  QCoro::Task<void> RunGoogleSignIn();

  // The shell's Google sign-in, run for the account page's Google button; none: nothing starts.
  std::function<QCoro::Task<void>(CancellationToken)> GoogleSignIn;
  // The shell's answer to a failed Google sign-in; takes the failure's message key.
  std::function<void(const QString& key)> GoogleFailed;

  const QString& Current() const { return current_; }
  const QString& Next() const { return next_; }
  bool Closed() const { return closed_; }
  // Set by the shell before it closes this window to build another one.
  void SetReplacing() { replacing_ = true; }
  const Strings& Texts() const { return strings_; }
  // The status text the core reads for a microphone state.
  static QString Named(PermissionState state);
  // The core's row state for the microphone, "denied" when it cannot tell.
  QString RowState(PermissionState state) const;

  // The footer's answer buttons of a step that hides Next; the window owns them until the step
  // changes.
  void SetConsentActions(QQuickItem* actions);

 public:
  // The try-out: the model's download and its preparation for dictation.
  QString TryoutReadiness(const RecognitionModelInstaller::Snapshot& snapshot) const;
  bool TryoutModelUnloaded() const;
  OnboardingTryoutView CurrentTryoutView(const RecognitionModelInstaller::Snapshot& snapshot) const;
  UnpackState Unpack() const { return unpack_; }
  void BeginUnpackIfInstalled();
  void BeginUnpack();
  // Brings the try-out page in line with the installer and the preparation.
  void RepaintTryout();
  // The try-out page was put in place: its repaint, the dictation watch and the preparation.
  void TryoutShown();
  // The telemetry of the screen shown, and of one passed.
  void ObserveOnboardingScreen(PermissionState state);
  void RecordOnboardingPass();
  const std::shared_ptr<OnboardingTelemetry>& Telemetry() const { return environment_.Telemetry; }
  void BindLaunchAtLogin(QQuickItem& toggle, QQuickItem& note) { environment_.LaunchAtLogin(toggle, note, strings_); }
  bool HasHooks() const { return environment_.Shell.has_value(); }
  const std::optional<Hooks>& ShellHooks() const { return environment_.Shell; }
  const Environment& Surroundings() const { return environment_; }
  // The translation languages, made on first use; none after the core refused them (reported).
  std::shared_ptr<ChosenTranslationLanguages> TranslationLanguages();
  // Prepares the chosen translation languages without being waited for; failures are reported.
  void PrepareSelectedLanguages();
  // The tour's pages over the core's list; advancing past the last moves the wizard on.
  std::unique_ptr<TourPager> BuildTourPager();
  // The tour page's pager: the one kept since the step was shown, else a new one kept from now.
  TourPager& TourPagerOfPage();
  TourPager* CurrentTourPager() const { return tourPager_.get(); }
  // The tour's meeting sample, opened in a new player that replaces any earlier one; none when the
  // file is missing. The file loads without the window waiting; a failed load is reported.
  std::shared_ptr<MeetingAudioPlayer> OpenMeetingSample(const QString& path);
  // Replaces the sample timer by a new 250 ms one whose ticks run `tick` while `context` lives.
  void StartSampleTimer(QObject* context, std::function<void()> tick);
  // Stops the sample timer and closes the sample's player.
  void StopTourMeetingPlayback();

 Q_SIGNALS:
  // A failure the window does not show itself, in its loggable form.
  void Trouble(const QString& message);
  // The account form was submitted.
  void Entering(const QString& email, const QString& password);
  void InterfaceLanguageChanged(const QString& code);
  // The last step was passed: "finished" is saved and the window is closed.
  void Finished();
  // The window closed, for whatever reason.
  void Ended();
  // The user asks for the restart a changed microphone permission needs.
  void RestartAsked();

 public Q_SLOTS:
  // Moves on when the current step allows it; the Next button's click.
  void Advance();
  // Moves on from the page shown now once the click that asked has returned, since moving on
  // replaces the page and its buttons; a second ask from the same page moves on no further.
  void AdvanceLater();
  // Opens the system's microphone page when the core says so for the state.
  void RequestMicrophone();
  void AskRestart();
  // The microphone poll's tick on the permissions screen: the page follows a changed state, and
  // once the microphone is granted the window comes to the front and the poll ends.
  void PollMicrophone();
  void CancelGoogle();
  // The try-out's retry buttons: the installer asked again, or the preparation started again.
  void RetryDownload() { environment_.EnsureModel(); }
  void RetryUnpack();
  // The installer changed; posted by whoever watches it.
  void ModelChanged();
  void WatchTick();

 private Q_SLOTS:
  void Closing();

 private:
  void Take(const QString& rawStep);
  // The try-out's dictation ends with its page: its text would go to a page without a field.
  void EndTryoutDictation();
  void StepChanged(const QStringList& steps, bool permissionsShown);
  void RefreshLanguageMenu();
  void FillBody(PermissionState microphone);
  void ShowEntryResult(const QString& text, const QString& brushKey);

  Strings strings_;
  OnboardingStore store_;
  Environment environment_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  OnboardingAutoAdvance autoAdvance_;
  QString current_, next_;
  bool skippable_ = true;
  bool closed_ = false;
  bool permissionsSeen_ = false;
  bool entrySucceeded_ = false;
  bool busy_ = false;
  QString entryMessageKey_;
  std::function<void()> googleCancel_;
  Draft draft_;
  QPointer<QQuickItem> emailField_, passwordField_;
  QPointer<GoogleAccountButton> google_;
  bool replacing_ = false;
  bool promptedThisSession_ = false;
  std::optional<QDateTime> settingsOpenedAt_;
  QString lastRowState_;
  QTimer microphonePoll_;
  UnpackState unpack_ = UnpackState::NotStarted;
  bool focusedOnce_ = false;
  QTimer dictationWatch_;
  std::unique_ptr<TourPager> tourPager_;
  std::shared_ptr<MeetingAudioPlayer> meetingSample_;
  std::unique_ptr<QTimer> sampleTimer_;
  QCoro::Task<void> LoadMeetingSampleAsync(std::shared_ptr<MeetingAudioPlayer> player, QString path);
  QCoro::Task<void> RunUnpackAsync();
  QCoro::Task<void> PrepareSelectedLanguagesAsync();
};
