#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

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
  // The footer's answer buttons of a step that hides Next; the window owns them until the step
  // changes.
  void SetConsentActions(QQuickItem* actions);

 Q_SIGNALS:
  void InterfaceLanguageChanged(const QString& code);
  // The last step was passed: "finished" is saved and the window is closed.
  void Finished();
  // The window closed, for whatever reason.
  void Ended();

 public Q_SLOTS:
  // Moves on when the current step allows it; the Next button's click.
  void Advance();

 private Q_SLOTS:
  void Closing();

 private:
  void Take(const QString& rawStep);
  void StepChanged(const QStringList& steps, bool permissionsShown);
  void RefreshLanguageMenu();
  void FillBody();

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
};
