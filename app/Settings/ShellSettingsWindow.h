#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QWindow>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Windows/KeyCombo.h"
#include "Windows/Registration.h"

class Strings;

// The settings window as the shell hosts it: what the shell asks of it, the events by which it
// asks the shell to act, and the hooks through which it asks the shell questions. The shell keeps
// one while it is open.
class ShellSettingsWindow : public QObject {
  Q_OBJECT

 public:
  ~ShellSettingsWindow() override = default;

  // Shows the section with that key (an unknown key shows the first section) and makes it current.
  virtual void Show(const QString& section) = 0;
  virtual void ShowWindow() = 0;
  // Brings the native window to the foreground.
  virtual void BringToForeground() = 0;
  // Closing raises `Closed`.
  virtual void Close() = 0;
  virtual QString CurrentSection() const = 0;
  // Remembers the tab as the one the section opens at, then shows the section; a window without
  // tabs only shows it.
  virtual void ShowTab(const QString& section, const QString& tab) {
    (void)tab;
    Show(section);
  }
  // How many blocks the section shown has; 0 for a window that does not say.
  virtual int BlockCount() const { return 0; }
  // The native window that owns the window's dialogs; none for a window without one.
  virtual QWindow* NativeWindow() { return nullptr; }
  // Re-renders the smart keyboard parts for the current availability.
  virtual void ApplySmartKeyboardAvailability() = 0;
  // What the shell learnt of the account: whether it has a password (none: not known) and whether
  // Google is linked. A window without an account page ignores both.
  virtual void AccountDetailsChanged(std::optional<bool> /*hasPassword*/, bool /*googleLinked*/) {}
  virtual void ResetAccountDetails() {}
  // The shell saved a number of the dictation settings itself (the secretary pause from the HUD,
  // the HUD's width): the window's own copy follows it.
  virtual void DictationFieldChangedOutside(const QString& /*key*/, double /*value*/) {}
  // The recognition model's update offer was checked again: its row is drawn anew.
  virtual void RefreshModelUpdate() {}
  // A self-update check or installation ended: the self-update row is drawn anew.
  virtual void RefreshSelfUpdate() {}

  // Connects a Google account; the account page's Google button awaits it. Unset: nothing happens.
  std::function<QCoro::Task<void>(CancellationToken)> RunGoogleAccount;

  // Records a combination with the Windows key; the recording lasts until the registration is disposed.
  std::function<RegistrationPtr(std::function<void(const KeyCombo&)> onRecorded)> RecordWinCombo;
  std::function<bool(const KeyCombo&)> CanRegister;
  std::function<bool(const KeyCombo&)> MightConflict;
  // Another keyboard-layout switcher that runs; unset or none: none.
  std::function<std::optional<QString>()> OtherLayoutSwitcher;
  // Whether the smart keyboard is watching the keyboard; unset or none: no answer.
  std::function<std::optional<bool>()> KeyboardWatching;

 Q_SIGNALS:
  void SitePageAsked(const QString& page);
  // "name" or "password".
  void ProfileEditAsked(const QString& what);
  void SectionChanged(const QString& section);
  // A failure inside the window, by its type name and message.
  void Trouble(const QString& typeName, const QString& message);
  void ComboChanged(const QString& role);
  // A key combination is being recorded: while it is, no registered shortcut may take the keys.
  void RecordingStateChanged(bool recording);
  void PressActionsChanged();
  // The chosen interface language's code; empty follows the system's language.
  void InterfaceLanguageChanged(const QString& language);
  void SignInAsked();
  void AccountChanged();
  void TargetsChanged();
  void AutoKeyboardEnabledChanged(bool enabled);
  void SignedOut();
  void StyleChanged();
  void HoverChanged();
  void StartStopChanged();
  void RecognitionThreadsChanged();
  void MeetingHotkeyChanged();
  void AutoKeyboardOpened();
  // The about section was shown.
  void AboutOpened();
  // The downloads were shown: the recognition model's update offer is checked again.
  void DownloadsOpened();
  // The user accepted the offered recognition model update of that revision.
  void ModelUpdateAsked(const QString& revision);
  // A downloaded recognition model was removed: the open recogniser goes with it.
  void RecognitionRemoved();
  void ReopenOnboardingAsked();
  void Closed();
};

// Makes the settings window with the localisation table, opened on a section.
using SettingsWindowFactory =
    std::function<std::unique_ptr<ShellSettingsWindow>(const Strings& strings, const QString& section)>;
