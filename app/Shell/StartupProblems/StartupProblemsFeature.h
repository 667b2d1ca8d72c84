#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "Foundation/Strings.h"
#include "Shell/ShellFeatures.h"
#include "Shell/ShellServicesRelay.h"
#include "Shell/ShellWindowsRelay.h"
#include "Shell/StartupProblems/StartupProblems.h"
#include "Shell/StartupProblems/StartupProblemsReading.h"
#include "Shell/StartupProblems/StartupProblemsWindow.h"

class ShellHotkeys;

// The shell's side of the start-up problems: the automatic showing a few seconds after start, the
// menu's warnings and entry, the window and the cards' buttons. On the UI thread.
class StartupProblemsFeature : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    StartupProblemsSession::Provider Read;
    std::function<bool()> WizardOpen;
    // The dictation session is not idle, or secretary mode runs.
    std::function<bool()> DictationBusy;
    // Asks the system for a permission; for the microphone it opens the privacy page.
    std::function<QCoro::Task<void>(SystemPermission)> RequestPermission;
    std::function<void(const StartupSettingsPlace&)> OpenSettings;
    std::function<Strings()> CurrentStrings;
    StartupProblemsWindow::ThemeBrush ThemeBrush;
  };

  StartupProblemsFeature(Hooks hooks, std::shared_ptr<const StartupProblemsStore> store, bool startedWithArguments,
                         QObject* parent = nullptr);
  ~StartupProblemsFeature() override;

  // Wraps the features' windows and services with the program's start-up problems, read from the
  // system's microphone permission and the shell's key combinations (`combos`, none before the
  // shell exists: their refusals and whether the press combinations were reset); the first-run
  // wizard of the wrapped windows keeps the window shut, and a card's fix opens the settings
  // through `openSettings`.
  static std::shared_ptr<StartupProblemsFeature> WireInto(ShellFeatures& features, bool startedWithArguments,
                                                          std::function<const ShellHotkeys*()> combos,
                                                          std::function<void(const StartupSettingsPlace&)> openSettings);

  // The start-up timer's turn: opens the window when this run's one chance finds unsilenced problems.
  // An open first-run wizard keeps the chance until it has closed.
  void CheckAtStartup();
  // The menu's warning items.
  void OpenFromMenu();
  void OpenWindow();
  void Relanguage();
  // Closes the window; nothing opens afterwards.
  void Dispose();

  StartupProblemsSnapshot Read() const { return hooks_.Read(); }
  QCoro::Task<void> OpenSettings(StartupProblem problem);

  StartupProblemsSession& Session() { return session_; }
  StartupProblemsWindow* Window() const { return window_.get(); }

 private:
  void Forget();
  // Whether the problems now include a data folder that takes no file.
  bool KeepsNothing();

  Hooks hooks_;
  StartupProblemsSession session_;
  bool startedWithArguments_;
  bool disposed_ = false;
  // Watches for the end of the wizard that held the start-up check back.
  QTimer wizardWatch_;
  std::unique_ptr<StartupProblemsWindow, void (*)(StartupProblemsWindow*)> window_{nullptr, nullptr};
};

// The shell's windows and services with the start-up problems wired in around the inner ones, which
// keep everything else.
class StartupProblemsWindows : public ShellWindowsRelay {
 public:
  StartupProblemsWindows(std::shared_ptr<ShellWindows> inner, std::shared_ptr<StartupProblemsFeature> feature);
  void Relanguage() override;
  void OpenStartupProblems() override;
  void CheckStartupProblems() override;
  void CloseForExit() override;

 private:
  std::shared_ptr<StartupProblemsFeature> feature_;
};

class StartupProblemsServices : public ShellServicesRelay {
 public:
  StartupProblemsServices(std::shared_ptr<ShellServices> inner, std::shared_ptr<StartupProblemsFeature> feature);
  bool HotkeyWarning() const override { return feature_->Read().HasHotkeyWarning(); }
  bool PermissionsWarning() const override { return feature_->Read().HasPermissionsWarning(); }

 private:
  std::shared_ptr<StartupProblemsFeature> feature_;
};
