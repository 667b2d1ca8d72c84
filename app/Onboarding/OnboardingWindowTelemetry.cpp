// The wizard's telemetry: each screen shown and passed, the microphone on the way, and how the
// try-out was left.
#include "Foundation/AppLog.h"
#include "Onboarding/OnboardingWindow.h"

namespace {

using namespace Qt::StringLiterals;

}  // namespace

void OnboardingWindow::ObserveOnboardingScreen(PermissionState state) {
  if (!environment_.Telemetry) return;
  environment_.Telemetry->Show(current_, state);
  if (current_ == u"permissions"_s) environment_.Telemetry->ObserveMicrophone(state, RowState(state) == u"needsRestart"_s);
}

void OnboardingWindow::RecordOnboardingPass() {
  if (!environment_.Telemetry) return;
  try {
    if (current_ == u"permissions"_s) {
      const PermissionState state = environment_.Microphone();
      environment_.Telemetry->ObserveMicrophone(state, RowState(state) == u"needsRestart"_s);
    }
    if (current_ == u"tryout"_s) {
      const bool warmingUp = HasHooks() && environment_.Shell->DictationState &&
                             environment_.Shell->DictationState() == u"WarmingUp"_s;
      environment_.Telemetry->PassTryout(CurrentTryoutView(environment_.Model()), warmingUp);
    }
  } catch (const std::exception& failure) {
    Q_EMIT Trouble(AppLog::Loggable(failure));
  }
  environment_.Telemetry->Leave(u"passed"_s);
}

void OnboardingWindow::AskRestart() {
  if (environment_.Telemetry) environment_.Telemetry->RestartMicrophone();
  Q_EMIT RestartAsked();
}
