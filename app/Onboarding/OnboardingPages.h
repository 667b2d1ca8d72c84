#pragma once

#include <QtCore/QString>

#include <vector>

#include "Windows/WindowsPermissions.h"

class OnboardingWindow;
class QQuickItem;

// The blocks of each screen's page, built when the step is shown.
namespace OnboardingPages {

// The page of a step that has a screen; none for another step.
std::vector<QQuickItem*> Blocks(OnboardingWindow& window, const QString& step, PermissionState microphone);

}  // namespace OnboardingPages
