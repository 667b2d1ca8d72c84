#pragma once

#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

// Seconds a dictation spent in each stage.
struct StageDurations {
  double Recognize = 0;
  double Translate = 0;
  double Style = 0;
  bool operator==(const StageDurations&) const = default;
  QString ToString() const;
};

// The usage timing of one dictation run, shared by the UI thread, the early capture, the worker and
// the polish: the start stamp is set once with a compare-and-exchange and the stage counters are
// changed and read atomically. Times are ticks of a monotonic clock.
class UsageSession {
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;

  // `clock`: the monotonic clock the times come from.
  explicit UsageSession(Clock clock = SteadyClock);

  // Keeps the first start only: the early capture and the run may both report it.
  void StartRecording();
  // Seconds since the recording started; 0 before.
  double Seconds() const;
  StageDurations FinishedStages() const;

  // Each runs the function and adds its time to the stage, whether it returns or throws.
  // A recognition that throws also marks the session as failed; the error goes on.
  template <class Function>
  auto Recognize(Function&& function) {
    const Timed timed(recognizeTicks_, clock_);
    try {
      return function();
    } catch (...) {
      RecognitionFailed = true;
      throw;
    }
  }
  template <class Function>
  auto Translate(Function&& function) {
    const Timed timed(translateTicks_, clock_);
    return function();
  }
  template <class Function>
  auto Style(Function&& function) {
    const Timed timed(styleTicks_, clock_);
    return function();
  }

  // The model's usage name, set when the run starts listening.
  QString ModelName;
  // Written by the worker, read by the UI thread once the worker has ended.
  bool RecognitionFailed = false;

 private:
  // Adds the ticks between its making and its end to a counter.
  class Timed {
   public:
    Timed(std::atomic<std::int64_t>& counter, const Clock& clock);
    ~Timed();
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

   private:
    std::atomic<std::int64_t>& counter_;
    const Clock& clock_;
    std::int64_t started_;
  };

  static std::chrono::nanoseconds SteadyClock();
  std::int64_t Ticks() const;

  Clock clock_;

  std::atomic<std::int64_t> recordingStart_{0};
  std::atomic<std::int64_t> recognizeTicks_{0};
  std::atomic<std::int64_t> translateTicks_{0};
  std::atomic<std::int64_t> styleTicks_{0};
};
