/*
 * Turns a stream of samples into decibel values per frame, kept in a ring, and waits out the end
 * of a recording. Feed carries its sum and count from call to call, so chunks need not end on
 * frame borders. WaitAsync uses no instance state and learns about speech through its callback.
 * There is no lock here, so threads that share an object must serialise their calls.
 */
#include "Speech/CaptureTailFrames.h"

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

const CoreBridge::CaptureTailConstantsRecord& Constants() {
  static const CoreBridge::CaptureTailConstantsRecord constants = CoreBridge::CaptureTailConstants();
  return constants;
}

QCoro::Task<void> TimerDelay(double seconds) {
  co_await QCoro::sleepFor(std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000)));
}

}  // namespace

CaptureTailFrames::CaptureTailFrames(std::int32_t sampleRate) {
  const double frameSeconds = Constants().FrameSeconds;
  // A frame of 0.25 s at 16000 Hz, say, is 4000 samples, and the ring then holds 240 frames. The
  // minimum of 1 keeps Feed from dividing by zero.
  frameLength_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(sampleRate * frameSeconds));
  // One minute of frames.
  ring_.resize(static_cast<std::size_t>(std::max(1.0, std::nearbyint(frameSeconds > 0 ? 60 / frameSeconds : 1))));
}

void CaptureTailFrames::Feed(const float* samples, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    sum_ += static_cast<double>(samples[i]) * samples[i];
    if (++count_ < frameLength_) continue;
    // A mean square of 0.01 gives -20 dB; a zero sum would give minus infinity, so it is stored as
    // no value.
    ring_[position_] = sum_ > 0 ? std::optional(10 * std::log10(sum_ / static_cast<double>(frameLength_))) : std::nullopt;
    position_ = (position_ + 1) % ring_.size();
    filled_ = std::min(ring_.size(), filled_ + 1);
    sum_ = 0;
    count_ = 0;
  }
}

CoreBridge::FrameLoudness CaptureTailFrames::FrameDecibels() const {
  CoreBridge::FrameLoudness frames;
  frames.reserve(filled_);
  // The ring size is added before subtracting because the indices are unsigned: size 5, position 1
  // and 3 filled give (1 + 5 - 3) % 5 = 3.
  const std::size_t oldest = (position_ + ring_.size() - filled_) % ring_.size();
  for (std::size_t i = 0; i < filled_; ++i) frames.push_back(ring_[(oldest + i) % ring_.size()]);
  return frames;
}

QCoro::Task<void> CaptureTailFrames::WaitAsync(std::function<bool()> speaking, Delay delay) {
  if (!delay) delay = TimerDelay;
  const auto& constants = Constants();
  double waited = constants.GraceSeconds;
  const double limit = constants.ExtraMaxSeconds;
  co_await delay(waited);
  while (waited < limit && speaking()) {
    // The grace time counts towards the limit. With 0.5 s waited, a limit of 0.625 s and frames of
    // 0.25 s, the last wait is cut to 0.125 s.
    const double next = std::min(constants.FrameSeconds, limit - waited);
    if (!(next > 0)) break;  // a frame of no length would never reach the limit
    co_await delay(next);
    waited += next;
  }
}
