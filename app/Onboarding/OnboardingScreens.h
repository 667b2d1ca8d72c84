#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>

// The screens the wizard shows out of the core's step list: every other step is passed over.
class OnboardingScreens {
 public:
  OnboardingScreens() = delete;

  static const QStringList& All();
  // "permissions" counts only while permissions are shown.
  static bool HasScreen(const QString& step, bool permissionsShown);
  // Only "account" asks for something: being signed in.
  static bool Satisfied(const QString& step, bool signedIn);
  // A step after "tryout" goes back to it while the model is not ready.
  static QString ResumeAfterTryout(const QStringList& steps, const QString& step, bool ready);
  static QStringList Shown(const QStringList& steps, bool permissionsShown);
  // The step when it has a screen, else the nearest that has one, searched after it first
  // (forward) or before it first; "" when the step is unknown or nothing has a screen.
  static QString Landing(const QStringList& steps, const QString& step, bool permissionsShown, bool forward);
  // (1-based place among the shown steps or 0, number of shown steps).
  static std::pair<int, int> Position(const QStringList& steps, const QString& step, bool permissionsShown);
};
