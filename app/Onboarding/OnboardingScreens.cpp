#include "Onboarding/OnboardingScreens.h"

const QStringList& OnboardingScreens::All() {
  static const QStringList all{QStringLiteral("account"), QStringLiteral("permissions"), QStringLiteral("tryout"),
                               QStringLiteral("usage"), QStringLiteral("done")};
  return all;
}

bool OnboardingScreens::HasScreen(const QString& step, bool permissionsShown) {
  if (step == QStringLiteral("permissions")) return permissionsShown;
  return All().contains(step);
}

bool OnboardingScreens::Satisfied(const QString& step, bool signedIn) {
  return step != QStringLiteral("account") || signedIn;
}

QString OnboardingScreens::ResumeAfterTryout(const QStringList& steps, const QString& step, bool ready) {
  const qsizetype tryout = steps.indexOf(QStringLiteral("tryout"));
  const qsizetype place = steps.indexOf(step);
  if (!ready && tryout >= 0 && place > tryout) return QStringLiteral("tryout");
  return step;
}

QStringList OnboardingScreens::Shown(const QStringList& steps, bool permissionsShown) {
  QStringList shown;
  for (const QString& step : steps) {
    if (HasScreen(step, permissionsShown)) shown.append(step);
  }
  return shown;
}

QString OnboardingScreens::Landing(const QStringList& steps, const QString& step, bool permissionsShown, bool forward) {
  const qsizetype place = steps.indexOf(step);
  if (place < 0) return {};
  if (HasScreen(step, permissionsShown)) return step;
  const auto after = [&]() -> QString {
    for (qsizetype i = place + 1; i < steps.size(); ++i) {
      if (HasScreen(steps[i], permissionsShown)) return steps[i];
    }
    return {};
  };
  const auto before = [&]() -> QString {
    for (qsizetype i = place - 1; i >= 0; --i) {
      if (HasScreen(steps[i], permissionsShown)) return steps[i];
    }
    return {};
  };
  const QString first = forward ? after() : before();
  return first.isEmpty() ? (forward ? before() : after()) : first;
}

std::pair<int, int> OnboardingScreens::Position(const QStringList& steps, const QString& step, bool permissionsShown) {
  const QStringList shown = Shown(steps, permissionsShown);
  return {static_cast<int>(shown.indexOf(step)) + 1, static_cast<int>(shown.size())};
}
