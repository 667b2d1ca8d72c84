#pragma once

#include <chrono>
#include <functional>

class QObject;

// What `OnboardingAutoAdvance::After` did.
enum class AutoAdvanceOutcome { None = 0, Held = 1, Scheduled = 2 };

// Moves the wizard on by itself a fixed time after something succeeded, unless that is no longer
// wanted when the time comes. Every cancellation bumps a generation, so a timer that still fires
// afterwards is ignored.
class OnboardingAutoAdvance {
 public:
  using Action = std::function<void()>;
  // Runs the action once after the delay.
  using Scheduler = std::function<void(std::chrono::milliseconds, Action)>;

  static constexpr std::chrono::milliseconds kDelay{3000};

  explicit OnboardingAutoAdvance(Scheduler scheduler);
  // A scheduler on a one-shot timer of the calling thread that dies with the context.
  static Scheduler UiTimer(QObject* context);

  // None when it does not apply, Held when it should stay open, else Scheduled: one advance,
  // after the delay, when stillApplies then answers true. Other outcomes cancel a pending one.
  AutoAdvanceOutcome After(bool applies, bool holdOpen, std::function<bool()> stillApplies, Action advance);
  void Cancel();
  bool Pending() const { return pending_; }

 private:
  Scheduler scheduler_;
  bool pending_ = false;
  int generation_ = 0;
};
