/*
 * Opens, wires and reopens the settings window for the shell. At most one window is held in
 * settings_, and opening it again brings that one forward. The window's signals become calls on
 * the shell's services, dictation, hotkeys and windows, many of them guarded by disposed_ because
 * a signal may arrive after the shell has shut down. A language change swaps the strings, drops
 * the window and opens a new one on the same section before the other parts follow.
 */
#include "Shell/AppShell.h"

#include <QtCore/QPointer>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Windows/WindowsHotkeys.h"
#include "Windows/WindowsPermissions.h"

void AppShell::OpenSettings() {
  if (disposed_) return;
  if (settings_) {
    SmartKeyboardServices::RefreshSmartKeyboardAvailability();
    settings_->ShowWindow();
    settings_->BringToForeground();
    return;
  }
  // The factory is optional and may also return null. Either way settings_ stays empty, so callers
  // must check it after OpenSettings.
  if (!features_.MakeSettingsWindow) return;
  const QString section = CoreBridge::SettingsSectionForStored(sections_.Load()).Section;
  std::unique_ptr<ShellSettingsWindow> window = features_.MakeSettingsWindow(strings_.Current(), section);
  if (!window) return;
  // Ownership moves to settings_ before the wiring, so handlers that compare settings_.get() with
  // their source already find this window.
  settings_.reset(window.release());
  WireSettings(*settings_);
  // Asked for after the wiring, so that a Changed event it leads to finds the new window
  // connected.
  SmartKeyboardServices::RefreshSmartKeyboardAvailability();
  settings_->ShowWindow();
}

void AppShell::OpenSettingsSection(const QString& section, const std::optional<QString>& tab) {
  OpenSettings();
  // No window exists when the shell is disposed or the factory is missing or gave nothing.
  if (!settings_) return;
  if (tab) {
    settings_->ShowTab(section, *tab);
  } else {
    settings_->Show(section);
  }
}

void AppShell::WireSettings(ShellSettingsWindow& window) {
  // Wraps an action so that disposed_ is tested when the signal arrives, not when it is connected.
  // The wrapper holds a bare this, which is why it is connected with this as the receiver: Qt
  // drops the connection when the shell is destroyed.
  auto whileAlive = [this](std::function<void()> action) {
    return [this, action = std::move(action)] {
      if (!disposed_) action();
    };
  };
  const auto refresh = whileAlive([this] { RefreshMenu(); });
  ShellSettingsWindow* source = &window;
  connect(source, &ShellSettingsWindow::SitePageAsked, this, &AppShell::OpenSitePage);
  // The saved section is what OpenSettings reads back the next time it makes a window.
  connect(source, &ShellSettingsWindow::SectionChanged, this,
          [this](const QString& section) { sections_.Save(section); });
  connect(source, &ShellSettingsWindow::Trouble, this, [](const QString& typeName, const QString& message) {
    AppLog::Note(QStringLiteral("настройки: ") + typeName + QStringLiteral(": ") + message);
  });
  WireSettingsCombos(window);
  connect(source, &ShellSettingsWindow::InterfaceLanguageChanged, this, [this](const QString& language) {
    if (!disposed_) RelanguageEverything(language);
  });
  connect(source, &ShellSettingsWindow::ReopenOnboardingAsked, this,
          whileAlive([this] { features_.Windows->ReopenFirstRun(); }));
  connect(source, &ShellSettingsWindow::SignInAsked, this, whileAlive([this] { features_.Windows->OpenSignIn(); }));
  connect(source, &ShellSettingsWindow::AccountChanged, this, refresh);
  // Before the account wiring's own answer: the board stops before the session goes.
  connect(source, &ShellSettingsWindow::SignedOut, this, whileAlive([this] {
            // Qt runs slots in the order they were connected, so this connection has to stay ahead
            // of WireAccountSettings at the end of the method.
            features_.Services->CancelBoardWork();
            features_.Services->ReconcileRecognitionTier();
          }));
  connect(source, &ShellSettingsWindow::TargetsChanged, this, refresh);
  connect(source, &ShellSettingsWindow::AutoKeyboardEnabledChanged, this, refresh);
  connect(source, &ShellSettingsWindow::StyleChanged, this, whileAlive([this] {
            features_.Windows->CloseHud();
            RefreshMenu();
          }));
  connect(source, &ShellSettingsWindow::HoverChanged, this, whileAlive([this] {
            // A pending hover is cancelled before the toggle and hold keys are registered again
            // under the changed settings.
            features_.Services->CancelPendingHover();
            combos_->RegisterHoverToggle();
            combos_->RegisterHoverHold();
            RefreshMenu();
          }));
  connect(source, &ShellSettingsWindow::RecognitionThreadsChanged, this,
          whileAlive([this] { features_.Dictation->ForgetRecognizer(); }));
  // The smart keyboard's section follows the keyboard's availability, read anew in the background
  // whenever the section is shown, and names another layout switcher that runs.
  window.OtherLayoutSwitcher = &SmartKeyboardServices::DetectOtherSwitcherName;
  // The weak pointer keeps the window's callback from prolonging the life of the services. Once
  // they are gone the answer is nullopt, which is distinct from false.
  window.KeyboardWatching = [services = std::weak_ptr(features_.Services)]() -> std::optional<bool> {
    const auto alive = services.lock();
    return alive ? alive->SmartKeyboardWatching() : std::nullopt;
  };
  connect(source, &ShellSettingsWindow::AutoKeyboardOpened, this, [this] {
    if (!disposed_) SmartKeyboardServices::RefreshSmartKeyboardAvailability();
  });
  // The receiver is the window, so the connection ends with the window and not with the shell;
  // hence the separate QPointer to the shell. Delivery is queued, so by the time the slot runs
  // settings_ may hold another window, and the pointer comparison filters that out.
  connect(&SmartKeyboardAvailabilityStore::Events(), &SmartKeyboardAvailabilityEvents::Changed, source,
          [shell = QPointer<AppShell>(this), source](SmartKeyboardAvailabilityStore* store) {
            // A closed window waits for its deletion: it follows nothing any more, and nothing once
            // the shell that held it is gone.
            if (shell && store == &SmartKeyboardAvailabilityStore::Shared() && shell->settings_.get() == source) {
              source->ApplySmartKeyboardAvailability();
            }
          }, Qt::QueuedConnection);
  // The comparison keeps a late Closed from an old window from dropping the one that replaced it.
  connect(source, &ShellSettingsWindow::Closed, this, [this, source] {
    if (settings_.get() == source) settings_.reset();
  });
  WireSelfUpdate(window);
  WireModelUpdates(window);
  features_.Windows->WireAccountSettings(window);
}

void AppShell::WireModelUpdates(ShellSettingsWindow& window) {
  ShellSettingsWindow* source = &window;
  connect(source, &ShellSettingsWindow::DownloadsOpened, this, [this] {
    if (!disposed_) features_.Services->CheckModelUpdate();
  });
  connect(source, &ShellSettingsWindow::ModelUpdateAsked, this, [this](const QString& revision) {
    if (!disposed_) features_.Services->InstallModelUpdate(revision);
  });
  connect(source, &ShellSettingsWindow::RecognitionRemoved, this, [this] {
    if (!disposed_) features_.Dictation->ForgetRecognizer();
  });
}

void AppShell::WireSelfUpdate(ShellSettingsWindow& window) {
  connect(&window, &ShellSettingsWindow::AboutOpened, this, [this] {
    if (!disposed_) features_.Services->OfferSelfUpdateIfReady();
  });
}

void AppShell::WireSettingsCombos(ShellSettingsWindow& window) {
  // These three are callbacks rather than signals because the window needs their return value.
  window.RecordWinCombo = [this](std::function<void(const KeyCombo&)> onRecorded) {
    return hotkeys_->RecordWinCombo(std::move(onRecorded));
  };
  window.CanRegister = [this](const KeyCombo& combination) { return hotkeys_->CanRegister(combination); };
  window.MightConflict = [this](const KeyCombo& combination) { return hotkeys_->MightConflict(combination); };
  ShellSettingsWindow* source = &window;
  // Only the combo of the named role is registered again; the others stay as they are.
  connect(source, &ShellSettingsWindow::ComboChanged, this, [this](const QString& role) {
    if (!disposed_) combos_->RegisterCombo(role);
  });
  connect(source, &ShellSettingsWindow::RecordingStateChanged, this, &AppShell::RecordingCombo);
  connect(source, &ShellSettingsWindow::PressActionsChanged, this, [this] {
    if (!disposed_) combos_->RegisterPressActions();
  });
  connect(source, &ShellSettingsWindow::StartStopChanged, this, [this] {
    if (!disposed_) combos_->RegisterStartStop();
  });
  connect(source, &ShellSettingsWindow::MeetingHotkeyChanged, this, [this] {
    if (!disposed_) combos_->RegisterMeetingHotkey();
  });
}

// Calls come in pairs: after true no combo is registered until false arrives. The disposed_ check
// keeps a late false from registering keys for a shell that has shut down.
void AppShell::RecordingCombo(bool recording) {
  if (disposed_) return;
  // The recorder must see every key, so nothing stays registered while it listens.
  if (recording) combos_->DisposeAll();
  else combos_->RegisterAllCombos();
}

// Reads the stored choice through a fresh store, for callers that do not have the new language at
// hand.
void AppShell::RelanguageEverything() { RelanguageEverything(InterfaceLanguageStore().Load()); }

void AppShell::RelanguageEverything(const QString& chosen) {
  if (disposed_) return;
  // The strings are replaced first because the reopened settings window is built from
  // strings_.Current().
  strings_.Replace(StringsFor(chosen));
  std::optional<QString> reopenOn;
  if (settings_) {
    // The settings window cannot change its language: it is closed and opened again.
    reopenOn = settings_->CurrentSection();
    // Cuts the connections whose receiver is the shell, so closing does not run its Closed
    // handler; settings_ is therefore reset by hand below. The availability connection has the
    // window as receiver and survives this, but its own comparison with settings_ stops it.
    disconnect(settings_.get(), nullptr, this, nullptr);
    settings_->Close();
    settings_.reset();
  }
  RefreshMenu();
  // This works only after settings_ was reset; otherwise OpenSettings would just bring the old
  // window forward. An empty section name opens "general", while "about", for example, would be
  // passed on unchanged.
  if (reopenOn) OpenSettingsSection(reopenOn->isEmpty() ? QStringLiteral("general") : *reopenOn);
  features_.Windows->Relanguage();
  features_.Services->RelanguageHover();
  SmartKeyboardServices::RefreshSmartKeyboardAvailability();
  features_.Services->RefreshSmartKeyboard();
  features_.Services->ReconcileRecognitionTier();
}

void AppShell::HuntAccountChanged() {
  if (disposed_) return;
  features_.Services->HuntAccountChanged();
  // Queued, so the menu is rebuilt from the event loop after the current call has returned.
  // disposed_ is tested again because it may have changed in between.
  QMetaObject::invokeMethod(
      this, [this] {
        if (!disposed_) RefreshMenu();
      },
      Qt::QueuedConnection);
}

// Connected as a slot, and Qt does not support exceptions leaving a slot, so failures end here as
// a log note.
void AppShell::OpenSitePage(const QString& page) {
  try {
    WindowsPermissions::OpenSettingsPage(CoreBridge::SitePage(page).toString());
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("страница «") + page + QStringLiteral("» не открылась: ") +
                 QString::fromUtf8(failure.what()));
  }
}
