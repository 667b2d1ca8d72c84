/*
 * Opens the onboarding wizard until its stored progress is finished, and reopens it when the
 * interface language changes. A language chosen in the wizard is saved, then the shell's hook
 * rebuilds the windows; FirstRunWindows passes that on to Relanguage, which swaps the old wizard
 * for a new one. FirstRunWindows wraps the shell's other windows and serves the wizard before
 * them.
 */
#include "Shell/FirstRun.h"

#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Onboarding/OnboardingWindow.h"
#include "Shell/AppShell.h"
#include "Speech/RecognitionModelInstaller.h"

FirstRun::FirstRun(Hooks hooks) : hooks_(std::move(hooks)) {}

// The QPointer does not own the wizard, so it is deleted here; if it is already gone the pointer
// is null and the delete does nothing.
FirstRun::~FirstRun() { delete window_.data(); }

void FirstRun::WireInto(ShellFeatures& features, Hooks hooks) {
  features.Windows = std::make_shared<FirstRunWindows>(features.Windows, std::make_shared<FirstRun>(std::move(hooks)));
}

void FirstRun::ShowIfNeeded() {
  // Also keeps a second wizard from opening over the current one.
  if (window_ || OnboardingStore().Load() == OnboardingStore::kFinished) return;
  OnboardingWindow::Environment environment;
  environment.TryoutReady = [] { return RecognitionModelInstaller::Shared().Current().State == QStringLiteral("ready"); };
  try {
    window_ = new OnboardingWindow(AppShell::InterfaceStrings(), OnboardingStore(), environment);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("мастер: ") + refusal.LogMessage());
    return;
  }
  OnboardingWindow* window = window_.data();
  connect(window, &OnboardingWindow::InterfaceLanguageChanged, this, &FirstRun::LanguageChosen);
  connect(window, &OnboardingWindow::RestartAsked, this, [this] { hooks_.Restart(); });
  // Forgotten on close while it is still the remembered one; deleted once its close returns.
  connect(window, &OnboardingWindow::Ended, this, [this, window] {
    // During Relanguage window_ is already cleared or holds the new wizard when the old one ends,
    // and the comparison keeps the new one remembered.
    if (window_ == window) window_.clear();
    window->deleteLater();
  });
  window->Open();
  window->Window().requestActivate();
}

void FirstRun::LanguageChosen(const QString& code) {
  // Saved first, because the rebuilt windows take their strings from the stored language.
  InterfaceLanguageStore().Save(code);
  hooks_.RelanguageEverything();
}

void FirstRun::Relanguage() {
  if (!window_) return;
  OnboardingWindow* old = window_.data();
  // Must be cleared before ShowIfNeeded, which returns at once while a wizard is remembered. The
  // state needed for the new one is read from the old window before it closes.
  window_.clear();
  const bool entered = old->EntryDone();
  const QRect place = old->Window().geometry();
  const bool maximised = old->Window().windowStates().testFlag(Qt::WindowMaximized);
  old->SetReplacing();
  old->Window().close();
  ShowIfNeeded();
  // No new wizard appears when the progress is finished or the core refuses to build one.
  if (!window_) return;
  QQuickWindow& fresh = window_->Window();
  fresh.setPosition(place.topLeft());
  // A maximised window's geometry is its maximised size, so that size is not applied as the normal
  // one.
  if (maximised) fresh.showMaximized();
  else fresh.resize(place.size());
  if (entered) window_->EntrySucceeded();
}

FirstRunWindows::FirstRunWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<FirstRun> firstRun)
    : ShellWindowsRelay(std::move(inner)), firstRun_(std::move(firstRun)) {}

void FirstRunWindows::ShowFirstRun() {
  firstRun_->ShowIfNeeded();
  Inner().ShowFirstRun();
}

void FirstRunWindows::Relanguage() {
  firstRun_->Relanguage();
  Inner().Relanguage();
}
