#pragma once

#include <QtCore/QString>

// Whether a first-run practice is under way now (the try-out's dictation or a tour page): while
// it is, the program's own practice fields count as another application's fields.
namespace OnboardingPractice {

bool IsActive();
// The mark names the practice under way.
void Begin(const QString& mark);
void End();

}  // namespace OnboardingPractice
