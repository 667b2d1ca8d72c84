#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace desk {

// All desk time in milliseconds: tick counts, message and event times, last input, timers. Real
// by default; a test switches to the manual clock, which only `Advance` moves.
class Clock {
 public:
  std::int64_t Now() const;
  bool IsManual() const { return manual_; }
  // Freezes the clock at its current time.
  void UseManual();
  void Advance(std::int64_t ms);
  // The real moment a desk time is reached on the real clock.
  std::chrono::steady_clock::time_point RealDeadline(std::int64_t deskTime) const;

 private:
  // Desk time starts well above zero, so times carried from 32 bits have room below them.
  static constexpr std::int64_t kStart = 5'000'000;
  const std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  std::atomic<bool> manual_{false};
  std::atomic<std::int64_t> manualNow_{kStart};
};

}  // namespace desk
