#include "Onboarding/OnboardingAutoAdvance.h"

#include <QtCore/QTimer>

#include <utility>

OnboardingAutoAdvance::OnboardingAutoAdvance(Scheduler scheduler) : scheduler_(std::move(scheduler)) {}

OnboardingAutoAdvance::Scheduler OnboardingAutoAdvance::UiTimer(QObject* context) {
  return [context](std::chrono::milliseconds delay, Action action) { QTimer::singleShot(delay, context, std::move(action)); };
}

void OnboardingAutoAdvance::Cancel() {
  pending_ = false;
  ++generation_;
}

AutoAdvanceOutcome OnboardingAutoAdvance::After(bool applies, bool holdOpen, std::function<bool()> stillApplies,
                                                Action advance) {
  const AutoAdvanceOutcome outcome =
      !applies ? AutoAdvanceOutcome::None : holdOpen ? AutoAdvanceOutcome::Held : AutoAdvanceOutcome::Scheduled;
  if (outcome != AutoAdvanceOutcome::Scheduled) {
    Cancel();
    return outcome;
  }
  if (pending_) return outcome;
  pending_ = true;
  const int generation = ++generation_;
  scheduler_(kDelay, [this, generation, stillApplies = std::move(stillApplies), advance = std::move(advance)] {
    if (!pending_ || generation != generation_) return;
    pending_ = false;
    if (stillApplies()) advance();
  });
  return outcome;
}
