#pragma once

#include <chrono>

// Milliseconds on the one monotonic clock that the speech road times itself with.
inline double MonotonicMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
