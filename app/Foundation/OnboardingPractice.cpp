#include "Foundation/OnboardingPractice.h"

#include <mutex>

namespace OnboardingPractice {

namespace {

std::mutex practiceLock;
bool active = false;

}  // namespace

bool IsActive() {
  std::lock_guard lock(practiceLock);
  return active;
}

void SetActive(bool value) {
  std::lock_guard lock(practiceLock);
  active = value;
}

}  // namespace OnboardingPractice
