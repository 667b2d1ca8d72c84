#pragma once

#include <QtCore/QElapsedTimer>

#include <atomic>
#include <cstdint>

// The monotonic clock of one meeting: started at construction, stopped once when the meeting is
// finishing. Both channels and the audio mix read it from their own threads.
class MeetingClock {
 public:
  MeetingClock() { timer_.start(); }

  // Elapsed time truncated to 100-nanosecond units, in seconds.
  double Seconds() const {
    const std::int64_t stopped = stoppedAt_.load(std::memory_order_acquire);
    const std::int64_t nanoseconds = stopped >= 0 ? stopped : timer_.nsecsElapsed();
    return static_cast<double>(nanoseconds / 100) / 10'000'000.0;
  }
  void Stop() {
    std::int64_t running = -1;
    stoppedAt_.compare_exchange_strong(running, timer_.nsecsElapsed(), std::memory_order_acq_rel);
  }

 private:
  QElapsedTimer timer_;
  std::atomic<std::int64_t> stoppedAt_{-1};
};
