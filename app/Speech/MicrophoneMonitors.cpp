#include "Speech/MicrophoneMonitors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kClipping = 0.98f;
constexpr std::size_t kOverloadedBlocks = 5;  // 60 % of eight
// Longer than any stream's opening zeros; a live microphone's noise is never exactly zero.
constexpr double kMutedSeconds = 3;

const CoreBridge::QuietMicConstantsRecord& QuietMic() {
  static const CoreBridge::QuietMicConstantsRecord constants = CoreBridge::QuietMicConstants();
  return constants;
}

}  // namespace

void MicrophoneOverloadMonitor::Observe(const std::vector<float>& chunk) {
  lastPeak_ = 0;
  for (const float sample : chunk) lastPeak_ = std::max(lastPeak_, std::abs(sample));
  blockPeak_ = std::max(blockPeak_, lastPeak_);
  counted_ += static_cast<std::int64_t>(chunk.size());
  if (counted_ < blockSamples_) return;
  clipped_[position_] = blockPeak_ >= kClipping;
  position_ = (position_ + 1) % clipped_.size();
  filled_ = std::min(clipped_.size(), filled_ + 1);
  counted_ = 0;
  blockPeak_ = 0;
  overloaded_ = filled_ == clipped_.size() &&
                static_cast<std::size_t>(std::count(clipped_.begin(), clipped_.end(), true)) >= kOverloadedBlocks;
}

DictationMicrophoneMonitor::DictationMicrophoneMonitor(std::int32_t sampleRate)
    : mutedAfter_(static_cast<std::int64_t>(sampleRate * kMutedSeconds)) {
  const auto& constants = QuietMic();
  frameLength_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(sampleRate * constants.FrameSeconds));
  framesNeeded_ = static_cast<std::size_t>(
      std::max(1.0, std::nearbyint(constants.FrameSeconds > 0 ? constants.WindowSeconds / constants.FrameSeconds : 1)));
}

void DictationMicrophoneMonitor::ObserveSound(const float* samples, std::int32_t count) {
  if (firstSoundSeen_.load() != 0) return;
  const bool sound = std::any_of(samples, samples + std::max(count, 0),
                                 [](float sample) { return std::isfinite(sample) && sample != 0.0f; });
  if (!sound) return;
  int expected = 0;
  if (firstSoundSeen_.compare_exchange_strong(expected, 1)) {
    Q_EMIT FirstSound();
  }
}

void DictationMicrophoneMonitor::Feed(const float* samples, std::int32_t count, bool speaking) {
  ObserveSound(samples, count);
  if (!checked_ && firstSoundSeen_.load() == 0) {
    zeros_ += std::max(count, 0);
    if (zeros_ >= mutedAfter_) {
      checked_ = true;
      Q_EMIT Checked(CoreBridge::QuietMicVerdict{true, std::nullopt});
      return;
    }
  }
  speechSeen_ = speechSeen_ || speaking;
  for (std::int32_t i = 0; i < count && speechSeen_ && !checked_; ++i) {
    sum_ += static_cast<double>(samples[i]) * samples[i];
    if (++count_ < frameLength_) continue;
    frames_.push_back(sum_ > 0 ? std::optional(10 * std::log10(sum_ / static_cast<double>(frameLength_))) : std::nullopt);
    sum_ = 0;
    count_ = 0;
    if (frames_.size() >= framesNeeded_) {
      checked_ = true;
      const auto verdict = CoreBridge::QuietMicCheck(frames_);
      frames_.clear();
      Q_EMIT Checked(verdict);
    }
  }
}
