/*
 * Recognises a whole recording again on a thread pool while a coroutine polls for the result, so
 * the waiting thread is not blocked. A plan from the core may skip the pass, in which case the
 * joined text is returned at once. Otherwise the pass leaves its result in a shared, locked
 * outcome, and the core picks between the two texts.
 */
#include "Speech/DictationWholePass.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <mutex>
#include <stdexcept>

#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Speech/TranscriptTimeline.h"

namespace DictationWholePass {

namespace {

constexpr double kWholePassSampleRate = 16000;
constexpr auto kPoll = std::chrono::milliseconds(10);

// The pass's outcome, shared with the thread that runs it.
struct Outcome {
  std::mutex lock;
  bool ended = false;
  std::optional<QString> text;  // none when the pass failed
};

}  // namespace

QCoro::Task<std::pair<QString, QString>> StopText(QString joined, std::shared_ptr<const std::vector<float>> samples,
                                                 bool overflowed, Recognize recognize,
                                                 std::optional<double> recognitionSpeed,
                                                 std::optional<double> deadlineSeconds, QThreadPool* passes,
                                                 std::stop_token cancellation) {
  if (!samples) throw std::invalid_argument("samples");
  if (!recognize) throw std::invalid_argument("recognize");
  if (passes == nullptr) throw std::invalid_argument("passes");
  const auto plan =
      CoreBridge::WholePassPlan(static_cast<double>(samples->size()) / kWholePassSampleRate, overflowed, recognitionSpeed);
  if (!plan.Run) co_return std::pair{joined, QStringLiteral("joined")};

  auto outcome = std::make_shared<Outcome>();
  // Captured by value: the shared pointers keep the samples and the outcome alive if the pass runs
  // on after the coroutine has returned.
  passes->start([outcome, samples, recognize] {
    std::optional<QString> text;
    try {
      text = recognize(*samples);
    } catch (...) {
      // A failed pass only leaves the whole text out.
    }
    // Taken only after recognition has ended, so the polling side never waits for the pass on this
    // lock.
    const std::lock_guard guard(outcome->lock);
    outcome->ended = true;
    outcome->text = std::move(text);
  });

  // The clock is in milliseconds, so 2.5 seconds adds 2500. Time the pass spends queued in the
  // pool counts too.
  const double deadline = TranscriptTimeline::Now() + deadlineSeconds.value_or(plan.DeadlineSeconds) * 1000;
  QString whole;
  // A stop request ends the wait without an error; the whole text stays empty and the pick is
  // still made.
  while (!cancellation.stop_requested() && TranscriptTimeline::Now() < deadline) {
    {
      const std::lock_guard guard(outcome->lock);
      if (outcome->ended) {
        if (outcome->text) whole = *outcome->text;
        break;
      }
    }
    // The lock's scope has closed by now, so it is not held while the coroutine is suspended.
    co_await QCoro::sleepFor(kPoll);
  }
  co_return CoreBridge::WholePassPick(joined, whole);
}

}  // namespace DictationWholePass
