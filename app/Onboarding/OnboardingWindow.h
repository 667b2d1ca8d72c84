#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"
#include "Onboarding/OnboardingAutoAdvance.h"
#include "Onboarding/OnboardingStore.h"
#include "Windows/WindowsPermissions.h"

class QQuickItem;
class QQuickWindow;

// The first-run wizard: the frame around one step's page, the choice of the step to show out of
// the core's step list, and the rules for moving on. Progress is saved on every step shown.
class OnboardingWindow : public QObject {
  Q_OBJECT
 public:
  // What the window reads from the rest of the program.
  struct Environment {
    // The microphone's permission; the system's by default.
    std::function<PermissionState()> Microphone;
    // Whether the try-out can run (the recognition model is ready); true by default.
    std::function<bool()> TryoutReady;
    // Whether the user is signed in outside this window; the account file's e-mail by default.
    std::function<bool()> SignedInBefore;
    // Opens a page of the system's settings; the system's opener by default.
    std::function<void(const QString&)> OpenSettingsPage;
  };

  OnboardingWindow(Strings strings, OnboardingStore store, Environment environment = {});
  ~OnboardingWindow() override;

  void Open();
  QQuickWindow& Window() const { return *window_; }
  // A named element of the frame or of the step's page.
  QQuickItem* Element(const QString& name) const;

  void Show(const QString& rawStep);
  bool CanAdvance() const;
  bool IsSignedIn() const;
  // An account entry succeeded in this window.
  void EntrySucceeded();
  bool EntryDone() const { return entrySucceeded_; }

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

 Q_SIGNALS:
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
  // Opens the system's microphone page when the core says so for the state.
  void RequestMicrophone();
  void AskRestart() { Q_EMIT RestartAsked(); }
  // The microphone poll's tick on the permissions screen: the page follows a changed state, and
  // once the microphone is granted the window comes to the front and the poll ends.
  void PollMicrophone();

 private Q_SLOTS:
  void Closing();

 private:
  void Take(const QString& rawStep);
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
  bool replacing_ = false;
  bool promptedThisSession_ = false;
  std::optional<QDateTime> settingsOpenedAt_;
  QString lastRowState_;
  QTimer microphonePoll_;
};
