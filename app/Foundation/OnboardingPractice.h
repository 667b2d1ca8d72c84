#pragma once

// Whether the first-run practice dictation is running now: while it runs, the program's own
// practice field counts as another application's field.
namespace OnboardingPractice {

bool IsActive();
void SetActive(bool active);

}  // namespace OnboardingPractice
