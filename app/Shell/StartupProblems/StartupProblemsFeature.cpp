#include "Shell/StartupProblems/StartupProblemsFeature.h"

#include <QtQuick/QQuickWindow>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/StartupProblemsStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Look/LookBrushes.h"
#include "Settings/SettingsCombos.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Windows/WindowsPermissions.h"

namespace {

constexpr int WizardWatchMs = 1000;

QCoro::Task<void> Request(std::shared_ptr<const WindowsPermissions> permissions, SystemPermission permission) {
  co_await permissions->RequestAsync(permission);
}

}  // namespace

StartupProblemsFeature::StartupProblemsFeature(Hooks hooks, std::shared_ptr<const StartupProblemsStore> store,
                                               bool startedWithArguments, QObject* parent)
    : QObject(parent),
      hooks_(std::move(hooks)),
      session_(hooks_.Read, std::move(store)),
      startedWithArguments_(startedWithArguments) {
  wizardWatch_.setInterval(WizardWatchMs);
  connect(&wizardWatch_, &QTimer::timeout, this, [this] {
    if (hooks_.WizardOpen()) return;
    wizardWatch_.stop();
    CheckAtStartup();
  });
}

StartupProblemsFeature::~StartupProblemsFeature() { Dispose(); }

void StartupProblemsFeature::CheckAtStartup() {
  if (disposed_) return;
  // An open wizard holds the problems back until it closes, unless the data folder keeps nothing:
  // the wizard could keep none of its answers either.
  if (hooks_.WizardOpen() && !KeepsNothing()) {
    wizardWatch_.start();
    return;
  }
  if (session_.TryOpenAtStartup(startedWithArguments_, hooks_.WizardOpen(), hooks_.DictationBusy())) OpenWindow();
}

bool StartupProblemsFeature::KeepsNothing() {
  session_.CheckAgain();
  return session_.CurrentIds().contains(StartupProblemsSession::DataFolderUnwritable);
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
  wizardWatch_.stop();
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

std::shared_ptr<StartupProblemsFeature> StartupProblemsFeature::WireInto(
    ShellFeatures& features, bool startedWithArguments, std::function<const ShellHotkeys*()> combos,
    std::function<void(const StartupSettingsPlace&)> openSettings) {
  auto permissions = std::make_shared<WindowsPermissions>();
  std::shared_ptr<ShellServices> services = features.Services;
  std::shared_ptr<ShellWindows> windows = features.Windows;
  RefusedLabelSources labels{
      [combos](const QString& role) -> std::optional<QString> {
        const ShellHotkeys* shell = combos();
        // A refused press action is not registered: its stored combination is named all the same.
        return shell != nullptr ? shell->PressActionLabel(role, true, false) : std::nullopt;
      },
      [] { return HoverSettingsStore().Load(); },
      [] { return AutoKeyboardStore().Load(); },
      [](const QString& role) {
        const std::optional<KeyCombo> combination = ShellHotkeys::ConfiguredShortcut(role);
        return combination ? ShellHotkeys::Describe(*combination, true) : QString();
      },
      [](const KeyCombo& combo) { return ShellHotkeys::Describe(combo, true); },
  };
  StartupProblemsSources sources{
      [permissions] { return permissions->State(SystemPermission::Microphone) == PermissionState::Denied; },
      [combos] {
        std::vector<std::pair<QString, SystemFailureException>> refused;
        if (const ShellHotkeys* shell = combos()) {
          for (const auto& [role, failure] : shell->Refused()) refused.emplace_back(role, failure);
        }
        return refused;
      },
      &SettingsCombos::HotkeyTitleKey,
      [labels](const QString& role) { return RefusedShortcutLabel(labels, role); },
      [combos] {
        const ShellHotkeys* shell = combos();
        return shell != nullptr && shell->PressActionsSetAside();
      },
      [] { return !AppFolders::RootTakesFiles(); },
      [] { return TranscriptStore().Unreadable(); },
  };
  Hooks hooks{
      [sources] { return ReadStartupProblems(sources); },
      [weak = std::weak_ptr(windows)] {
        const auto inner = weak.lock();
        return inner && inner->FirstRunOpen();
      },
      [dictation = features.Dictation, secretary = features.Secretary] {
        return dictation->State() != DictationSession::State::Idle || secretary->Exists();
      },
      [permissions](SystemPermission permission) { return Request(permissions, permission); },
      std::move(openSettings),
      &AppShell::InterfaceStrings,
      &LookBrushes::Solid,
  };
  auto feature = std::make_shared<StartupProblemsFeature>(std::move(hooks), std::make_shared<StartupProblemsStore>(),
                                                          startedWithArguments);
  features.Windows = std::make_shared<StartupProblemsWindows>(windows, feature);
  features.Services = std::make_shared<StartupProblemsServices>(services, feature);
  return feature;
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
