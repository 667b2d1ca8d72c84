/*
 * Decides whether the first-run wizard appears, builds it and follows it until it closes.
 * ShowIfNeeded is the single place a wizard is made; start, language change and reopening all lead
 * there, and it does nothing while a window is remembered or the stored progress is finished. The
 * remembered window_ also tells a replacement from a real ending: Relanguage and Reopen clear it
 * before they close the old window, so that window's Ended signal does not run the Ended hook.
 * FirstRunWindows passes the shell's calls to this object first and then, for showing and
 * relanguaging, to the windows it wraps.
 */
#include "Shell/FirstRun/FirstRun.h"

#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/AppFolders.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Foundation/SystemFailureException.h"
#include "Onboarding/OnboardingWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Web/UsageCounters.h"

using namespace Qt::StringLiterals;

// Restart and RelanguageEverything have no default and are called without a check, so whoever
// makes the hooks must fill in both.
FirstRun::FirstRun(Hooks hooks) : hooks_(std::move(hooks)) {}

// The pointer empties itself when the window is destroyed elsewhere, so this deletes either a
// living wizard or nothing.
FirstRun::~FirstRun() { delete window_.data(); }

std::shared_ptr<FirstRun> FirstRun::WireInto(ShellFeatures& features, Hooks hooks) {
  // Counters given by the caller win over the features' own; this has to happen before the hooks
  // are moved into the new object.
  if (!hooks.Usage) hooks.Usage = features.Usage;
  auto firstRun = std::make_shared<FirstRun>(std::move(hooks));
  features.Windows = std::make_shared<FirstRunWindows>(features.Windows, firstRun);
  return firstRun;
}

// Each closure that uses the dictation holds a shared pointer to it, so it stays alive as long as
// any copy of these hooks.
OnboardingWindow::Hooks FirstRun::WizardHooks(std::shared_ptr<ProgramDictation> dictation,
                                             std::function<QString(const QString& role)> shortcutFor) {
  OnboardingWindow::Hooks hooks;
  hooks.DictationState = [dictation] { return DictationSession::NameOf(dictation->State()); };
  hooks.ShortcutFor = std::move(shortcutFor);
  // Asked of the session each time: a model it lets go has the try-out prepare it again.
  hooks.ModelReady = [dictation] { return dictation->Session().Recognizer() != nullptr; };
  hooks.UnpackModel = [dictation] { return dictation->Session().UnpackAsync(); };
  hooks.EndDictation = [dictation] { dictation->Session().CancelPress(); };
  return hooks;
}

void FirstRun::SeedLanguageDefaults(const QString& interfaceLanguage) {
  try {
    TranslationLanguagesStore store(TranslationStyleStore(),
                                    SubtitleAppearanceStore(AppFolders::InRoot(u"subtitles.json"_s), interfaceLanguage),
                                    HoverSettingsStore());
    // Prepare runs only while the store reports a pending fresh installation. The three failure
    // types caught below each word their message differently, and after any of them the start goes
    // on.
    if (store.IsFreshInstallPending()) store.Prepare(interfaceLanguage);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(u"мои языки: свежая установка не посеяна — "_s + refusal.LogMessage());
  } catch (const SystemFailureException& failure) {
    AppLog::Note(u"мои языки: свежая установка не посеяна — "_s + failure.Message());
  } catch (const StoreException& failure) {
    AppLog::Note(u"мои языки: свежая установка не посеяна — "_s + QString::fromUtf8(failure.what()));
  }
}

void FirstRun::ShowIfNeeded(std::shared_ptr<OnboardingTelemetry> telemetry) {
  if (window_ || OnboardingStore().Load() == OnboardingStore::kFinished) return;
  OnboardingWindow::Environment environment;
  if (!telemetry && hooks_.Usage) {
    // The recorder keeps its own hold on the counters. Without counters and without telemetry
    // handed in, the wizard gets none.
    telemetry = std::make_shared<OnboardingTelemetry>(
        [usage = hooks_.Usage](const OnboardingEvent& event) { usage->RecordOnboarding(event); });
  }
  environment.Telemetry = std::move(telemetry);
  environment.Shell = hooks_.Wizard;
  environment.EnsureModel = hooks_.EnsureModel;
  environment.Languages = Languages;
  try {
    // If the constructor throws, window_ stays empty, which is how Relanguage learns that no new
    // wizard came.
    window_ = new OnboardingWindow(AppShell::InterfaceStrings(), OnboardingStore(), environment);
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("мастер: ") + refusal.LogMessage());
    return;
  }
  OnboardingWindow* window = window_.data();
  // Changes arrive on the installer's threads; each is posted to the wizard's.
  connect(
      &RecognitionModelInstaller::Shared(), &RecognitionModelInstaller::Changed, window,
      [window] { QMetaObject::invokeMethod(window, &OnboardingWindow::ModelChanged, Qt::QueuedConnection); },
      Qt::DirectConnection);
  connect(window, &OnboardingWindow::Trouble, this, [](const QString& message) { AppLog::Note(u"мастер: "_s + message); });
  connect(window, &OnboardingWindow::InterfaceLanguageChanged, this, &FirstRun::LanguageChosen);
  if (WireWindow) WireWindow(*window);
  connect(window, &OnboardingWindow::RestartAsked, this, [this] { hooks_.Restart(); });
  // Forgotten on close while it is still the remembered one, its Google sign-in cancelled (no other
  // wizard takes it over); deleted once its close returns.
  connect(window, &OnboardingWindow::Ended, this, [this, window] {
    window->deleteLater();
    // A wizard replaced by Relanguage or Reopen is no longer the remembered one, so it is only
    // deleted here.
    if (window_ != window) return;
    Forget(*window);
    hooks_.Ended();
  });
  // Opened after every connection and WireWindow, so nothing the wizard reports while opening is
  // missed.
  window->Open();
  window->Window().requestActivate();
}

void FirstRun::LanguageChosen(const QString& code) {
  // Saved first, because the rebuilding that follows takes its language from the store.
  InterfaceLanguageStore().Save(code);
  hooks_.RelanguageEverything();
}

void FirstRun::Relanguage() {
  if (!window_) return;
  OnboardingWindow* old = window_.data();
  // Cleared before the close, so the old wizard's end neither cancels a running Google sign-in nor
  // reports the first run as ended. Everything to carry over is read before the close as well.
  window_.clear();
  const bool entered = old->EntryDone();
  const bool busy = old->Busy();
  const std::function<void()> googleCancel = old->GoogleCancel();
  const QString messageKey = old->EntryMessageKey();
  const OnboardingWindow::Draft draft = old->AccountDraft();
  const QRect place = old->Window().geometry();
  const bool maximised = old->Window().windowStates().testFlag(Qt::WindowMaximized);
  const std::shared_ptr<OnboardingTelemetry> telemetry = old->Telemetry();
  old->SetReplacing();
  old->Window().close();
  ShowIfNeeded(telemetry);
  // Still empty when the stored progress is finished or the new wizard could not be made.
  if (!window_) return;
  QQuickWindow& fresh = window_->Window();
  fresh.setPosition(place.topLeft());
  // The size noted for a maximised window is its maximised one, so the state is restored instead
  // of the size.
  if (maximised) fresh.showMaximized();
  else fresh.resize(place.size());
  window_->RestoreAccountDraft(draft);
  // A sign-in still running is handed over with its cancel; a finished one only has its success
  // shown again.
  if (busy) window_->TakeGoogleSignIn(googleCancel);
  else if (entered) window_->TellAboutEntry(u"success"_s, messageKey, u"login.error.unavailable"_s);
}

void FirstRun::Reopen() {
  // Without the reset, a finished wizard would make ShowIfNeeded return at once.
  OnboardingStore().Reset();
  if (window_) {
    OnboardingWindow* old = window_.data();
    Forget(*old);
    old->Window().close();
  }
  ShowIfNeeded();
}

void FirstRun::Forget(OnboardingWindow& window) {
  // Cleared before the cancel below, so whatever that sets off already finds no open wizard.
  window_.clear();
  // A copy: the cancel may end the sign-in at once, which forgets the window's own.
  if (const std::function<void()> cancel = window.GoogleCancel()) cancel();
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

void FirstRunWindows::MarkFirstRunRestarting() {
  if (OnboardingWindow* wizard = firstRun_->Open()) wizard->SetReplacing();
}
