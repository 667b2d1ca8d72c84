#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "Onboarding/OnboardingWindow.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Shell/ShellFeatures.h"
#include "Shell/ShellWindowsRelay.h"
#include "Foundation/Unawaited.h"

class ChosenTranslationLanguages;
class ProgramDictation;

// The first-run wizard as the shell opens it: at start while its progress is not "finished", and
// again in the new language after the user changes the interface language inside it.
class FirstRun : public QObject {
  Q_OBJECT
 public:
  // The shell's answers: rebuild every window in the language now stored; restart the program.
  struct Hooks {
    std::function<void()> RelanguageEverything;
    std::function<void()> Restart;
    // The dictation as the wizard's try-out sees it; none: the try-out does not watch it.
    std::optional<OnboardingWindow::Hooks> Wizard;
    // Where the wizard's telemetry goes; none records nothing. The features' counters by default.
    std::shared_ptr<UsageCounters> Usage;
    // Starts installing the recognition model the try-out needs; the shared installer by default.
    std::function<void()> EnsureModel = [] { Unawaited::Run(RecognitionModelInstaller::Shared().EnsureTierAsync()); };
    // The wizard was closed for good (not to reopen it in another language or from its start).
    std::function<void()> Ended = [] {};
  };

  // The program's dictation and key combinations as the wizard's hooks.
  static OnboardingWindow::Hooks WizardHooks(std::shared_ptr<ProgramDictation> dictation,
                                             std::function<QString(const QString& role)> shortcutFor);

  explicit FirstRun(Hooks hooks);
  ~FirstRun() override;

  // Wraps the features' windows so that the first run comes before what the inner ones show.
  static std::shared_ptr<FirstRun> WireInto(ShellFeatures& features, Hooks hooks);

  // Gives each new wizard what the rest of the shell wires into it (the account entries).
  std::function<void(OnboardingWindow&)> WireWindow;
  // The program's translation languages, which the languages step chooses and downloads through,
  // so that the rest of the program knows of both; none: the wizard makes its own.
  std::shared_ptr<ChosenTranslationLanguages> Languages;

  // The translation languages and the subtitles' look of a fresh installation, from the interface
  // language; before anything reads the translation languages. Failures are logged.
  static void SeedLanguageDefaults(const QString& interfaceLanguage);

  // `telemetry`: the one of the wizard this one replaces; else a new one is made.
  void ShowIfNeeded(std::shared_ptr<OnboardingTelemetry> telemetry = nullptr);
  // Closes an open wizard and opens it again in the current interface language, keeping its
  // place on the screen and whether the account entry succeeded.
  void Relanguage();
  // The user asked for the wizard again: its progress is forgotten, an open one closed, and it
  // opens anew from its first step.
  void Reopen();
  OnboardingWindow* Open() const { return window_.data(); }

 private:
  void LanguageChosen(const QString& code);
  // The wizard is closed for good: it is forgotten and its running Google sign-in cancelled.
  void Forget(OnboardingWindow& window);

  Hooks hooks_;
  QPointer<OnboardingWindow> window_;
};

// The shell's windows with the first run in front of the inner ones.
class FirstRunWindows : public ShellWindowsRelay {
 public:
  FirstRunWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<FirstRun> firstRun);
  void Relanguage() override;
  void ShowFirstRun() override;
  void ReopenFirstRun() override { firstRun_->Reopen(); }
  bool FirstRunOpen() const override { return firstRun_->Open() != nullptr; }
  void MarkFirstRunRestarting() override;

 private:
  std::shared_ptr<FirstRun> firstRun_;
};
