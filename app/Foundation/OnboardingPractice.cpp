/*
 * Keeps the mark of the practice under way behind one mutex: a second start replaces the mark, and
 * even an empty mark counts as active.
 */
#include "Foundation/OnboardingPractice.h"

#include <mutex>
#include <optional>

namespace OnboardingPractice {

namespace {

std::mutex practiceLock;
std::optional<QString> practiceMark;

}  // namespace

bool IsActive() {
  std::lock_guard lock(practiceLock);
  return practiceMark.has_value();
}

void Begin(const QString& mark) {
  std::lock_guard lock(practiceLock);
  practiceMark = mark;
}

void End() {
  std::lock_guard lock(practiceLock);
  practiceMark.reset();
}

}  // namespace OnboardingPractice
