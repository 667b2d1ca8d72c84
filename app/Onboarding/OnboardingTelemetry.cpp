#include "Onboarding/OnboardingTelemetry.h"

#include <QtCore/QStringList>

#include "Foundation/CoreBridge/Onboarding.h"
#include "Onboarding/OnboardingScreens.h"
#include "Windows/Win32/NativeMethods.h"

OnboardingTelemetry::OnboardingTelemetry(Record record, QString os, std::function<std::int64_t()> clock)
    : record_(std::move(record)),
      os_(os.isEmpty() ? SystemVersion() : std::move(os)),
      clock_(clock ? std::move(clock) : [] { return static_cast<std::int64_t>(NativeMethods::GetTickCount64()); }) {}

QString OnboardingTelemetry::SystemVersion() {
  OSVERSIONINFOW version;
  if (NativeMethods::RtlGetVersion(&version) != 0) return QStringLiteral("0.0.0.0");
  return QStringList{QString::number(version.dwMajorVersion), QString::number(version.dwMinorVersion),
                     QString::number(version.dwBuildNumber), QStringLiteral("0")}
      .join(QLatin1Char('.'));
}

void OnboardingTelemetry::Show(const QString& screen, PermissionState state) {
  if (!OnboardingScreens::All().contains(screen)) return;
  if (screen_ != screen) {
    shownAt_ = clock_();
    screen_ = screen;
    record_(OnboardingEvent::Screen(screen, QStringLiteral("shown"), os_));
  }
  if (screen == QLatin1String("account") || microphoneObserved_) return;
  microphoneObserved_ = true;
  ObserveMicrophone(state, false);
}

void OnboardingTelemetry::ObserveMicrophone(PermissionState state, bool needsRestart) {
  switch (state) {
    case PermissionState::Granted:
      return RecordMicrophone(QStringLiteral("granted"));
    case PermissionState::Denied:
      return RecordMicrophone(needsRestart ? QStringLiteral("needsRestart") : QStringLiteral("denied"));
    case PermissionState::NotAsked:
      return RecordMicrophone(QStringLiteral("notAsked"));
    default:
      return;
  }
}

void OnboardingTelemetry::RestartMicrophone() { RecordMicrophone(QStringLiteral("restart")); }

void OnboardingTelemetry::RecordMicrophone(const QString& outcome) {
  if (lastMicrophone_ == outcome) return;
  lastMicrophone_ = outcome;
  record_(OnboardingEvent::Microphone(outcome));
}

void OnboardingTelemetry::PassTryout(const OnboardingTryoutView& view, bool dictationWarmingUp) {
  if (screen_ != QLatin1String("tryout")) return;
  const QString stage = view.CanPractise ? QStringLiteral("ready")
                        : view.Download == TryoutRowState::Failed || view.Prepare == TryoutRowState::Failed
                            ? QStringLiteral("unavailable")
                        : view.Download == TryoutRowState::Done ? QStringLiteral("opening")
                                                                : QStringLiteral("downloading");
  const std::int64_t elapsed = clock_() - shownAt_;
  record_(OnboardingEvent::Tryout(CoreBridge::TryoutExitChoice(stage, dictationWarmingUp), elapsed > 0 ? elapsed : 0));
}

void OnboardingTelemetry::Leave(const QString& outcome) {
  if (!screen_) return;
  record_(OnboardingEvent::Screen(*screen_, outcome, os_));
  screen_.reset();
}
