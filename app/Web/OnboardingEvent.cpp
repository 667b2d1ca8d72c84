/*
 * Builds the wizard's events as a name with a flat JSON object of properties; UsageCounters adds
 * the id and the times when it queues them.
 */
#include "Web/OnboardingEvent.h"

OnboardingEvent OnboardingEvent::Screen(const QString& screen, const QString& outcome, const QString& systemVersion) {
  return {QStringLiteral("onboarding.screen"),
          {{"screen", screen.toStdString()},
           {"outcome", outcome.toStdString()},
           {"os", "windows " + systemVersion.toStdString()}}};
}

OnboardingEvent OnboardingEvent::Microphone(const QString& outcome) {
  return {QStringLiteral("onboarding.permission"), {{"permission", "microphone"}, {"outcome", outcome.toStdString()}}};
}

// The outcome is fixed as passed, and ms stays a JSON number while the other properties are
// strings.
OnboardingEvent OnboardingEvent::Tryout(const QString& choice, std::int64_t milliseconds) {
  return {QStringLiteral("onboarding.tryout"),
          {{"outcome", "passed"}, {"choice", choice.toStdString()}, {"ms", milliseconds}}};
}

OnboardingEvent OnboardingEvent::Consent(bool accepted) {
  return {QStringLiteral("onboarding.consent"), {{"choice", accepted ? "yes" : "no"}}};
}
