#pragma once

#include "Foundation/CoreBridge.h"

// First-run wizard, permission and try-out wrappers.
namespace CoreBridge {

struct OnboardingAboutQuestion {
  QString Key;
  bool Multiple = false;
  QStringList Options;
  bool operator==(const OnboardingAboutQuestion&) const = default;
};

struct OnboardingProgressRecord {
  QString Current;
  // Empty after the last step.
  QString Next;
  bool Skippable = true;
  bool operator==(const OnboardingProgressRecord&) const = default;
};

char* pelko_onboarding_constants();
char* pelko_onboarding_progress(const std::string& request);
char* pelko_onboarding_preselected_languages(const std::string& request);
char* pelko_onboarding_about_answers(const std::string& request);
char* pelko_permission_row_state(const std::string& request);
char* pelko_permission_action(const std::string& request);
char* pelko_tryout_readiness(const std::string& request);
char* pelko_tryout_exit_choice(const std::string& request);

QStringList OnboardingSteps();
QStringList OnboardingTourPages();
std::vector<OnboardingAboutQuestion> OnboardingAboutQuestions();
OnboardingProgressRecord OnboardingProgress(const QString& rawCurrentStep);
QStringList OnboardingPreselectedLanguages(const QString& systemLanguageCode);
// The valid answers as an object for the profile survey; none when the core names none.
std::optional<Json> OnboardingAboutAnswers(const QStringList& purposes, const QString& occupation,
                                           const QString& source);
// The permission row's state; empty when the core names none.
QString PermissionRowState(const QString& status, double secondsSinceReturn);
QString PermissionAction(const QString& permission, const QString& status, bool promptedThisSession);
// Whether the practice dictation can start, from the recognition model's state and download
// progress and whether the voice-activity model is ready.
QString TryoutReadiness(const QString& parakeetKind, double parakeetProgress, bool vadReady);
QString TryoutExitChoice(const QString& stage, bool dictationWarmingUp);

}  // namespace CoreBridge
