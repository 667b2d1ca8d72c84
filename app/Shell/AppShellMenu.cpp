/*
 * Routes action roles from the tray menu and other callers to the features, and composes the menu
 * those roles appear in. BuildActions fills the role table that OnAction looks up, so it has to
 * run before a role can do anything but be logged. A tray choice enters at OnMenuAction, which
 * sends the two dictation roles directly to the press handling and the others through
 * OnActionFromMenu, where fromMenu_ is raised for the length of the call. After a dispatched
 * action the menu is composed again, because titles and warnings depend on the features' state.
 */
#include "Shell/AppShell.h"

#include <optional>
#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Shell/ShellHotkeys.h"
#include "Hud/VoicePromptVisibility.h"
#include "Windows/WindowsHotkeys.h"

// The handlers keep references to the shell and its features_ and look up the feature pointers
// when they run, so the table must not outlive the shell. Some roles share a handler:
// toggleOverlay starts the plain dictation and does not call ToggleOverlay(), and both warning
// roles open the startup problems.
void AppShell::BuildActions() {
  ShellFeatures& f = features_;
  actions_ = {
      {QStringLiteral("demo"), [&f] { f.Windows->OpenDemo(); }},
      {QStringLiteral("signIn"), [&f] { f.Windows->OpenSignIn(); }},
      {QStringLiteral("settings"), [this] { OpenSettings(); }},
      {QStringLiteral("myReports"), [this] { OpenMyReports(std::nullopt); }},
      {QStringLiteral("secretary"), [&f] { f.Secretary->Toggle(); }},
      {QStringLiteral("pasteLast"),
       [this, &f] {
         // The demonstrations' practice field takes it while it has the focus.
         if (!f.Windows->TakesPasteLast(fromMenu_)) f.Dictation->InsertLast();
       }},
      {QStringLiteral("huntHeader"), [] {}},
      {QStringLiteral("hoverToggle"),
       [this, &f] {
         f.Services->ToggleHover();
         // As the settings window's switch: a translation the hold started (the key's own modifiers
         // may be the hold's) shows nothing once hover is off, and the hold works while it is on.
         f.Services->CancelPendingHover();
         combos_->RegisterHoverHold();
       }},
      {QStringLiteral("newBugReport"), [&f] { f.Windows->NewBugReport(); }},
      {QStringLiteral("toggleOverlay"), [this] { DictationAction(QStringLiteral("plainDictation")); }},
      {QStringLiteral("recordMeeting"), [&f] { f.Meetings->Toggle(); }},
      {QStringLiteral("hotkeyWarning"), [&f] { f.Windows->OpenStartupProblems(); }},
      {QStringLiteral("plainDictation"), [this] { DictationAction(QStringLiteral("plainDictation")); }},
      {QStringLiteral("promptDictation"), [&f] { f.Services->StartPromptDictation(); }},
      {QStringLiteral("reportKeyboard"), [this, &f] { f.Windows->OpenKeyboardReport(fromMenu_); }},
      {QStringLiteral("suggestFeature"), [this, &f] { f.Windows->SuggestFeature(fromMenu_); }},
      {QStringLiteral("subtitlesToggle"), [&f] { f.Subtitles->Toggle(); }},
      {QStringLiteral("autoKeyboardUndo"), [&f] { f.Services->UndoSmartKeyboard(); }},
      {QStringLiteral("autoKeyboardConvert"), [&f] { f.Services->ConvertSmartKeyboardSelection(); }},
      {QStringLiteral("autoKeyboardToggle"), [&f] { f.Services->ToggleSmartKeyboard(); }},
      {QStringLiteral("permissionsWarning"), [&f] { f.Windows->OpenStartupProblems(); }},
      {QStringLiteral("reportLastDictation"), [this, &f] { f.Windows->ReportLastDictation(fromMenu_); }},
      {QStringLiteral("translatedDictation"), [this] { DictationAction(QStringLiteral("translatedDictation")); }},
      {QStringLiteral("recentTranscriptions"), [&f] { f.Windows->OpenHistory({}, {}); }},
      {QStringLiteral("translateUnderCursor"), [&f] { f.Services->TranslateUnderCursor(); }},
  };
}

// Only the plain role looks at the secretary; translatedDictation goes on to the press handling
// even while a secretary run exists.
void AppShell::DictationAction(const QString& role) {
  // The plain dictation key ends a running secretary run instead of starting a dictation.
  if (role == QLatin1String("plainDictation") && features_.Secretary->Exists()) {
    AppLog::Note(QStringLiteral("надиктовка: клавиша простой диктовки останавливает секретаря"));
    features_.Secretary->Toggle();
    // Without this return the same key press would stop the secretary and also start a dictation.
    return;
  }
  PressFromMenu(role);
}

// The press is stamped with the tick clock at the moment of the call. Dictation roles arriving
// through OnAction pass here as well, so they also carry the source "menu".
void AppShell::PressFromMenu(const QString& role) { HandleDictationPress(role, QStringLiteral("menu"), Tick()); }

// The two dictation roles bypass OnAction, so for them lastAction_ keeps its value, the visibility
// rule is not asked and the menu is not composed again here. They also bypass DictationAction, so
// this path does not stop a secretary run itself.
void AppShell::OnMenuAction(const QString& role) {
  if (role == QLatin1String("plainDictation") || role == QLatin1String("translatedDictation")) {
    PressFromMenu(role);
    return;
  }
  OnActionFromMenu(role);
}

void AppShell::OnActionFromMenu(const QString& role) {
  // The destructor lowers the flag even when the action throws; otherwise later key presses would
  // be taken for menu choices by the handlers that read fromMenu_.
  struct FromMenuFlag {
    bool& flag;
    explicit FromMenuFlag(bool& f) : flag(f) { flag = true; }
    ~FromMenuFlag() { flag = false; }
  } flag(fromMenu_);
  OnAction(role);
}

void AppShell::OnAction(const QString& role) {
  // Recorded before the checks, so LastAction() also names a role that was refused or has no
  // handler.
  lastAction_ = role;
  // A refused role ends here with no log line and no menu refresh.
  if (!VoicePromptVisibility::Allows(role)) return;
  if (role == QLatin1String("quit")) {
    Dispose();
    return;
  }
  auto action = actions_.constFind(role);
  if (action != actions_.constEnd()) {
    // The function being called lives inside actions_, so an action must not call BuildActions:
    // replacing the table would destroy the function while it runs.
    action.value()();
  } else {
    AppLog::Note(QStringLiteral("действия «") + role + QStringLiteral("» ещё нет"));
  }
  // Checked after the action, since the action itself may have led to Dispose(). A role without a
  // handler still refreshes the menu.
  if (!disposed_) RefreshMenu();
}

std::vector<TrayItem> AppShell::RefreshMenu() {
  TrayMenuComposer::Facts facts;
  facts.PermissionsWarning = features_.Services->PermissionsWarning();
  facts.HotkeyWarning = features_.Services->HotkeyWarning();
  facts.ReportWindow = true;
  facts.FeatureRequestWindow = true;
  // One answer drives both facts, so the smart keyboard and the keyboard report are offered or
  // withheld together.
  facts.SmartKeyboard = facts.KeyboardReport = features_.Services->SmartKeyboardOffered();
  facts.Demo = true;
  facts.Reports = true;
  // The composer receives the same Allows rule that OnAction tests, so a change to that rule
  // reaches both the menu and the dispatch.
  menu_ = composer_->Compose(facts, &VoicePromptVisibility::Allows, features_.Services->HuntState());
  tray_->Items = menu_;
  return menu_;
}

TrayItem AppShell::Describe(const QString& role) const {
  TrayItem item;
  item.Title = Title(role);
  item.ActionId = role;
  const QString shortcut = Shortcut(role);
  // Set only for a non-empty text, so an item without a combination keeps the field's initial
  // value.
  if (!shortcut.isEmpty()) item.Shortcut = shortcut;
  item.Kind = Kind(role);
  return item;
}

QString AppShell::Title(const QString& role) const {
  if (role == QLatin1String("brand")) return QStringLiteral("Pelkovox");
  if (role == QLatin1String("subtitlesToggle")) {
    // The title names what the next choice will do: while subtitles exist it is the "off" text,
    // otherwise the "on" text.
    return strings_.Current().get_Item(features_.Subtitles->Exists() ? QStringLiteral("menu.subtitlesOff")
                                                           : QStringLiteral("menu.subtitlesOn"));
  }
  if (role == QLatin1String("reportKeyboard")) return strings_.Current().get_Item(QStringLiteral("menu.reportKeyboard"));
  auto key = labelKeys_.constFind(role);
  // A role without a label key, or whose text is empty, shows its own name, so a title is blank
  // only if the role is.
  if (key == labelKeys_.constEnd()) return role;
  const QString text = strings_.Current().get_Item(key.value());
  return text.isEmpty() ? role : text;
}

// The role under which the key combinations keep a menu action's combination.
static QString ComboRole(const QString& role) {
  // A role not listed passes through unchanged, so a new menu role whose combination is kept under
  // another name needs a line here, or its shortcut is looked up under the wrong one.
  if (role == QLatin1String("subtitlesToggle")) return QStringLiteral("startStop");
  if (role == QLatin1String("recordMeeting")) return QStringLiteral("meeting");
  if (role == QLatin1String("pasteLast")) return QStringLiteral("copyLastDictation");
  return role;
}

QString AppShell::Shortcut(const QString& role) const {
  // The start/stop key and the keyboard report's fixed one are shown only while registered.
  if (role == QLatin1String("subtitlesToggle") || role == QLatin1String("reportKeyboard")) {
    return combos_->ShortcutFor(ComboRole(role), false);
  }
  if (role == QLatin1String("recordMeeting")) {
    // The meeting's combination is read from the configured shortcuts, not from the registrations,
    // so it is shown whether or not it is registered now.
    const std::optional<KeyCombo> stored = ShellHotkeys::ConfiguredShortcut(ComboRole(role));
    return stored ? ShellHotkeys::Describe(*stored, false) : QString();
  }
  // The registered combination wins over the default; a role found in neither place gives an empty
  // text.
  const QString configured = combos_->ShortcutFor(ComboRole(role), false);
  return configured.isEmpty() ? defaultShortcuts_.value(role) : configured;
}

QString AppShell::TakenShortcut(const QString& role) const { return combos_->HeldElsewhere(ComboRole(role)); }

// Takes the combination's own name with no ComboRole step: for the meeting key pass "meeting", not
// "recordMeeting".
QString AppShell::RegisteredShortcut(const QString& action) const { return combos_->ShortcutFor(action, false); }

QMap<QString, QString> AppShell::ShortcutsFromCore() {
  QMap<QString, QString> shortcuts;
  for (const WindowsHotkeyDefaults::Entry& entry : WindowsHotkeyDefaults::All(false)) {
    // The try sits inside the loop, so an unknown key drops only its own entry and the remaining
    // defaults are still listed.
    try {
      shortcuts.insert(entry.Action, ShellHotkeys::Describe(KeyCombo{WindowsKeyCodes::CodeFor(entry.Key), entry.Modifiers}, false));
    } catch (const std::out_of_range&) {
      // A key the key table does not know has no text.
    }
  }
  return shortcuts;
}

// Any other role is a command, huntHeader included; its empty handler in the table keeps a click
// on it from being logged as a missing action.
TrayItem::ItemKind AppShell::Kind(const QString& role) {
  if (role == QLatin1String("separator")) return TrayItem::ItemKind::Separator;
  if (role == QLatin1String("brand") || role == QLatin1String("bottomSpacer")) return TrayItem::ItemKind::Caption;
  return TrayItem::ItemKind::Command;
}
