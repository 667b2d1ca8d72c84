#include "Shell/StartupProblems/StartupProblemsFeature.h"

#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/Stores/StartupProblemsStore.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Windows/WindowsPermissions.h"

namespace {

QCoro::Task<void> Request(std::shared_ptr<const WindowsPermissions> permissions, SystemPermission permission) {
  co_await permissions->RequestAsync(permission);
}

}  // namespace

StartupProblemsFeature::StartupProblemsFeature(Hooks hooks, std::shared_ptr<const StartupProblemsStore> store,
                                               bool startedWithArguments, QObject* parent)
    : QObject(parent),
      hooks_(std::move(hooks)),
      session_(hooks_.Read, std::move(store)),
      startedWithArguments_(startedWithArguments) {}

StartupProblemsFeature::~StartupProblemsFeature() { Dispose(); }

void StartupProblemsFeature::CheckAtStartup() {
  if (disposed_) return;
  if (session_.TryOpenAtStartup(startedWithArguments_, hooks_.WizardOpen(), hooks_.DictationBusy())) OpenWindow();
}

void StartupProblemsFeature::OpenFromMenu() {
  if (disposed_ || hooks_.WizardOpen() || hooks_.DictationBusy()) return;
  if (session_.OpenFromMenu()) {
    OpenWindow();
  } else if (window_) {
    window_->Close();
  }
}

void StartupProblemsFeature::OpenWindow() {
  if (disposed_) return;
  if (window_) {
    window_->Render();
    window_->BringForward();
    return;
  }
  // The window is deleted later: it may be closing from one of its own handlers.
  window_ = {new StartupProblemsWindow(hooks_.CurrentStrings(), session_,
                                       [this](StartupProblem problem) { return OpenSettings(std::move(problem)); },
                                       hooks_.ThemeBrush),
             [](StartupProblemsWindow* window) { window->deleteLater(); }};
  connect(window_.get(), &StartupProblemsWindow::Closed, this, &StartupProblemsFeature::Forget);
  window_->Show();
}

void StartupProblemsFeature::Forget() { window_.reset(); }

void StartupProblemsFeature::Relanguage() {
  if (!window_) return;
  window_->Close();
  OpenWindow();
}

void StartupProblemsFeature::Dispose() {
  disposed_ = true;
  if (window_) window_->Close();
}

QCoro::Task<void> StartupProblemsFeature::OpenSettings(StartupProblem problem) {
  try {
    if (problem.Permission) {
      co_await hooks_.RequestPermission(*problem.Permission);
    } else {
      hooks_.OpenSettings(SettingsPlaceFor(problem));
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("параметры микрофона: ") + QString::fromUtf8(failure.what()));
  }
}

void StartupProblemsFeature::WireInto(
    ShellFeatures& features, bool startedWithArguments,
    std::function<std::vector<std::pair<QString, SystemFailureException>>()> refused,
    std::function<bool()> pressActionsReset, std::function<void(const StartupSettingsPlace&)> openSettings) {
  auto permissions = std::make_shared<WindowsPermissions>();
  std::shared_ptr<ShellServices> services = features.Services;
  std::shared_ptr<ShellWindows> windows = features.Windows;
  // Until the settings window names each combination, the menu's title of the role stands in.
  const QMap<QString, QString> titleKeys = CoreBridge::MenuLabelKeys();
  RefusedLabelSources labels{
      [](const QString&) { return std::optional<QString>(); },
      [] { return QStringLiteral("{}"); },
      [] { return QStringLiteral("{}"); },
      [](const QString& role) {
        const std::optional<KeyCombo> combination = ShellHotkeys::ConfiguredShortcut(role);
        return combination ? ShellHotkeys::Describe(*combination, false) : QString();
      },
      [](const KeyCombo& combo) { return ShortcutText::Label(combo, false); },
  };
  StartupProblemsSources sources{
      [permissions] { return permissions->State(SystemPermission::Microphone) == PermissionState::Denied; },
      std::move(refused),
      [titleKeys](const QString& role) { return titleKeys.value(role, role); },
      [labels](const QString& role) { return RefusedShortcutLabel(labels, role); },
      std::move(pressActionsReset),
  };
  Hooks hooks{
      [sources] { return ReadStartupProblems(sources); },
      [] { return false; },
      [dictation = features.Dictation, secretary = features.Secretary] {
        return dictation->State() != DictationSession::State::Idle || secretary->Exists();
      },
      [permissions](SystemPermission permission) { return Request(permissions, permission); },
      std::move(openSettings),
      &AppShell::InterfaceStrings,
      {},
  };
  auto feature = std::make_shared<StartupProblemsFeature>(std::move(hooks), std::make_shared<StartupProblemsStore>(),
                                                          startedWithArguments);
  features.Windows = std::make_shared<StartupProblemsWindows>(windows, feature);
  features.Services = std::make_shared<StartupProblemsServices>(services, feature);
}

StartupProblemsWindows::StartupProblemsWindows(std::shared_ptr<ShellWindows> inner,
                                               std::shared_ptr<StartupProblemsFeature> feature)
    : ShellWindowsRelay(std::move(inner)), feature_(std::move(feature)) {}

void StartupProblemsWindows::OpenStartupProblems() { feature_->OpenFromMenu(); }

void StartupProblemsWindows::CheckStartupProblems() { feature_->CheckAtStartup(); }

void StartupProblemsWindows::Relanguage() {
  feature_->Relanguage();
  Inner().Relanguage();
}

void StartupProblemsWindows::CloseForExit() {
  feature_->Dispose();
  Inner().CloseForExit();
}

StartupProblemsServices::StartupProblemsServices(std::shared_ptr<ShellServices> inner,
                                                 std::shared_ptr<StartupProblemsFeature> feature)
    : ShellServicesRelay(std::move(inner)), feature_(std::move(feature)) {}
