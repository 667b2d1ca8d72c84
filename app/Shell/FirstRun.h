#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

#include "Onboarding/OnboardingWindow.h"
#include "Shell/ShellFeatures.h"

// The first-run wizard as the shell opens it: at start while its progress is not "finished", and
// again in the new language after the user changes the interface language inside it.
class FirstRun : public QObject {
  Q_OBJECT
 public:
  // Relanguage: saves nothing, rebuilds every window in the language now stored.
  explicit FirstRun(std::function<void()> relanguageEverything);
  ~FirstRun() override;

  // Wraps the features' windows so that the first run comes before what the inner ones show.
  static void WireInto(ShellFeatures& features, std::function<void()> relanguageEverything);

  void ShowIfNeeded();
  // Closes an open wizard and opens it again in the current interface language, keeping its
  // place on the screen and whether the account entry succeeded.
  void Relanguage();
  OnboardingWindow* Open() const { return window_.data(); }

 private:
  void LanguageChosen(const QString& code);

  std::function<void()> relanguageEverything_;
  QPointer<OnboardingWindow> window_;
};

// The shell's windows with the first run in front of the inner ones.
class FirstRunWindows : public ShellWindows {
 public:
  FirstRunWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<FirstRun> firstRun);
  void OpenDemo() override { inner_->OpenDemo(); }
  void OpenSignIn() override { inner_->OpenSignIn(); }
  void OpenMyReports(std::optional<std::int64_t> report) override { inner_->OpenMyReports(report); }
  void NewBugReport() override { inner_->NewBugReport(); }
  void SuggestFeature() override { inner_->SuggestFeature(); }
  void ReportLastDictation() override { inner_->ReportLastDictation(); }
  void OpenHistory() override { inner_->OpenHistory(); }
  void OpenStartupProblems() override { inner_->OpenStartupProblems(); }
  void OpenKeyboardReport() override { inner_->OpenKeyboardReport(); }
  void MakeHud() override { inner_->MakeHud(); }
  void CloseHud() override { inner_->CloseHud(); }
  void ShowLevel(double level) override { inner_->ShowLevel(level); }
  void Relanguage() override;
  void ShowFirstRun() override;
  void CheckStartupProblems() override { inner_->CheckStartupProblems(); }
  void CloseForExit() override { inner_->CloseForExit(); }

 private:
  std::shared_ptr<ShellWindows> inner_;
  std::shared_ptr<FirstRun> firstRun_;
};
