#include "Windows/Win32/Desk/Clock.h"

namespace desk {

std::int64_t Clock::Now() const {
  if (manual_) return manualNow_;
  return kStart +
         std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin_).count();
}

void Clock::UseManual() {
  if (manual_) return;
  manualNow_ = Now();
  manual_ = true;
}

void Clock::Advance(std::int64_t ms) {
  if (manual_ && ms > 0) manualNow_ += ms;
}

std::chrono::steady_clock::time_point Clock::RealDeadline(std::int64_t deskTime) const {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(deskTime - Now());
}

}  // namespace desk
