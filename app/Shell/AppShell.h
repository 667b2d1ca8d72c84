#pragma once

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/SelectedSectionStore.h"
#include "Foundation/SharedStrings.h"
#include "Shell/ShellFeatures.h"
#include "Shell/TrayMenu/TrayMenuWindow.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/KeyCombo.h"
#include "Windows/WindowsTray.h"

class DictationPress;
class MessageWindow;
class OverlayPresenter;
class SummaryConfirmationWindow;
class ShellHotkeys;
class WindowsHotkeys;

// The one coordinator of the running program: it owns the hidden window, the tray icon and the
// key registrations, starts the features in a fixed order, runs the 50 ms pump on the UI thread,
// dispatches every action role and tears everything down once. Everything runs on the UI thread.
class AppShell : public QObject {
  Q_OBJECT

 public:
  static constexpr int PumpIntervalMs = 50;
  static constexpr int StartupProblemsDelayMs = 4000;
  static constexpr int FinalUsageWaitMs = 3000;
  static constexpr int LocalModelsWaitMs = 3000;
  // Longer than a paste's patience with a clipboard another program holds (about 5 s).
  static constexpr int PastesExitWaitMs = 6000;

  // Creates the hidden window "Pelkovox.Shell", the tray icon and the key registrations; starts
  // nothing. A hidden window that cannot be made fails here.
  explicit AppShell(ShellFeatures features = {}, QObject* parent = nullptr);
  ~AppShell() override;

  // Once, on the UI thread.
  void Start();
  // Safe to call more than once; later calls only release the reports wiring again.
  void Dispose();
  bool IsDisposed() const { return disposed_; }
  // Someone signed in or out: the reports follow the account, then the menu is drawn again.
  void HuntAccountChanged();
  // Starts a new copy of the program, which waits for this one to let go of the single-instance
  // claim, and disposes this shell.
  void RestartApplication();

  // One tick of the pump; the pump timer calls it every 50 ms.
  void PumpTick();
  const QTimer& Pump() const { return pump_; }
  // The transcript timeline's clock in milliseconds, and its marks.
  std::function<double()> Clock;
  std::function<void(const QString& label, const QString& text)> Mark;

  // The tray menu.
  std::vector<TrayItem> RefreshMenu();
  const std::vector<TrayItem>& MenuItems() const { return menu_; }
  TrayItem Describe(const QString& role) const;
  QString Title(const QString& role) const;
  QString Shortcut(const QString& role) const;
  // The role's combination when another program held it at its registration, empty otherwise.
  QString TakenShortcut(const QString& role) const;
  // The combination registered for an action now, empty when none is (no default stands in).
  QString RegisteredShortcut(const QString& action) const;
  // The default combinations' texts by role, for roles with no configured shortcut.
  static QMap<QString, QString> ShortcutsFromCore();
  static TrayItem::ItemKind Kind(const QString& role);

  // The tray's own popup with the last composed lines, at the pointer (screen pixels); it replaces
  // one still open.
  void ShowOwnMenu(int x, int y);
  TrayMenuWindow* OwnMenu() const { return ownMenu_.get(); }

  // Action dispatch: the tray's handler, the menu's path and the dispatcher other parts call.
  void OnMenuAction(const QString& role);
  void OnActionFromMenu(const QString& role);
  void OnAction(const QString& role);
  const QString& LastAction() const { return lastAction_; }
  bool FromMenu() const { return fromMenu_; }
  const QString& DictationRole() const { return dictationRole_; }

  // Every way of starting or stopping a dictation ends here; `source` is "hotkey" or "menu",
  // `timestamp` milliseconds of the tick clock.
  void HandleDictationPress(const QString& role, const QString& source, std::int64_t timestamp);
  // The key combinations: registered and refused by role, and their labels.
  ShellHotkeys& Combos() { return *combos_; }
  const ShellHotkeys& Combos() const { return *combos_; }
  // The press handling; none while the dictation is not in this program.
  DictationPress* Presses() const { return press_.get(); }

  // The settings window: opened on the stored section, or brought forward when open; nothing while
  // the program has no settings window.
  void OpenSettings();
  // With a tab, the window's remembered tab of the section is set first.
  void OpenSettingsSection(const QString& section, const std::optional<QString>& tab = std::nullopt);
  ShellSettingsWindow* SettingsWindow() const { return settings_.get(); }
  // A number of the dictation settings the shell saved itself reaches an open settings window.
  void DictationFieldChangedOutside(const QString& key, double value) {
    if (settings_) settings_->DictationFieldChangedOutside(key, value);
  }
  // Text the program inserted into another program's field: the smart keyboard hears of it.
  void ExternalInsertHappened() {
    if (!disposed_) features_.Services->ExternalInsertHappened();
  }
  // Reloads the interface texts and reopens or switches everything open to them: in the stored
  // interface language, or in the one just chosen (empty follows the system's languages).
  void RelanguageEverything();
  void RelanguageEverything(const QString& chosen);
  // Opens the site page in the default browser; a failure is logged.
  void OpenSitePage(const QString& page);

  // The overlays: the core's presentation of a surface for a program that can float above other
  // applications and show ordinary windows; the meeting summary confirmation shown or hidden by
  // turns, with the tray icon's running flag following; the overlay presenter's window factory.
  static QString PresentationFor(const QString& surface);
  void ToggleOverlay();
  bool OverlayRunning() const { return overlayRunning_; }
  OverlayWindow SurfaceWindow(const QString& surface);
  // The presenter of the toggled overlay, and the summary confirmation window it shows; none before
  // the first show.
  OverlayPresenter& Overlays() const { return *overlays_; }
  SummaryConfirmationWindow* OverlayConfirmation() const;
  const WindowsTray& Tray() const { return *tray_; }
  // The hover settings the shell reads, and storing a new settle time in them.
  HoverSettingsStore& HoverSettings() { return hoverSettings_; }
  void SaveSettle(int milliseconds);
  // A notification from the tray icon; false when none could be shown.
  bool Notify(const QString& title, const QString& text);

  const ShellDictation& Dictation() const { return *features_.Dictation; }
  const ShellMeetings& Meetings() const { return *features_.Meetings; }
  const ShellSecretary& Secretary() const { return *features_.Secretary; }
  const ShellSubtitles& Subtitles() const { return *features_.Subtitles; }
  // Shared, so that a pool task running one of them keeps them alive.
  std::shared_ptr<ShellModelTasks> ModelTasks() const { return features_.ModelTasks; }
  // The features' session and windows, for the endurance harness.
  const ShellLooks& Looks() const { return features_.Looks; }
  // The record id of the running meeting; empty when none runs.
  QString MeetingRecordId() const { return features_.Meetings->MeetingRecordId(); }
  // The meetings' summaries; none without meetings.
  MeetingSummaryFlow* MeetingSummaries() const { return features_.Meetings->Summaries(); }
  // The default combination of an action role; a role without one is the shortcut table's argument
  // error.
  static KeyCombo DefaultCombo(const QString& role);
  void OpenMyReports(std::optional<std::int64_t> report);
  // The history window, at a meeting's tab when one is named; nothing after dispose.
  void OpenHistory(const QString& meetingId, const QString& tab);

  // The texts in the stored interface language, or the one the system's languages choose.
  static Strings InterfaceStrings();
  // The code of that language.
  static QString InterfaceLanguage();
  // The texts in the chosen interface language; empty lets the system's languages choose.
  static Strings StringsFor(const QString& chosen);
  // The program's version up to the first "+", empty when unknown.
  static QString AppVersion();
  // "Pelkovox.ico" beside the program when the file exists.
  static std::optional<QString> IconPath();

 Q_SIGNALS:
  // Windows asked the hidden window to close, or the session ends.
  void SystemAsksToClose();

 private:
  void FinishPastesForExit();
  void BuildActions();
  // A dictation role from the dispatcher: the plain one stops a secretary run first.
  void DictationAction(const QString& role);
  void PressFromMenu(const QString& role);
  void MakeDictationWiring();
  void WireSettings(ShellSettingsWindow& window);
  void WireSettingsCombos(ShellSettingsWindow& window);
  // Opening the about section offers a newer build found before.
  void WireSelfUpdate(ShellSettingsWindow& window);
  // The downloads' recognition model update and removal.
  void WireModelUpdates(ShellSettingsWindow& window);
  void RecordingCombo(bool recording);
  static std::int64_t Tick();

  struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
  };

  // Hands the timing marks to the log while the shell lives; it goes last, after every part that marks.
  TranscriptTimeline::Writer timelineWriter_;
  ShellFeatures features_;
  // Shared with the features, which make their windows and captions with it.
  SharedStrings strings_;
  QMap<QString, QString> labelKeys_;
  QMap<QString, QString> defaultShortcuts_;
  std::unique_ptr<MessageWindow> window_;
  std::unique_ptr<WindowsTray> tray_;
  std::unique_ptr<WindowsHotkeys> hotkeys_;
  std::unique_ptr<TrayMenuComposer> composer_;
  std::unique_ptr<TrayMenuWindow> ownMenu_;
  std::unique_ptr<DictationPress> press_;
  std::unique_ptr<ShellHotkeys> combos_;
  std::unique_ptr<OverlayPresenter> overlays_;
  // Closing the settings window forgets it from inside its own event, so it is deleted later.
  std::unique_ptr<ShellSettingsWindow, LaterDeleter> settings_;
  SelectedSectionStore sections_;
  HoverSettingsStore hoverSettings_;
  bool overlayRunning_ = false;
  QHash<QString, std::function<void()>> actions_;
  std::vector<TrayItem> menu_;
  QString lastAction_;
  bool fromMenu_ = false;
  QString dictationRole_ = QStringLiteral("plainDictation");

  QTimer pump_;
  QTimer startupProblems_;
  double previousTick_ = 0;
  // The meter level shown last, smoothed from tick to tick.
  double level_ = 0;
  bool hadTick_ = false;
  int observeTicks_ = 0;
  int endQuestionTicks_ = 0;
  int confirmationTicks_ = 0;
  bool started_ = false;
  bool disposed_ = false;
};
