/*
 * Gathers samples into fixed blocks for the detector and turns its finished segments into end
 * positions on the run's count. The lock guards the detector, the partial block and the positions,
 * so feeding, asking and retuning may come from different threads.
 */
#include "Speech/SileroSilenceWatcher.h"

#include <stdexcept>

#include "Foundation/NativeModule.h"

SileroSilenceWatcher::SileroSilenceWatcher(std::unique_ptr<SpeechSegmenter> vad, QString modelPath,
                                           std::int32_t sampleRate)
    : segmenter_(std::move(vad)), modelPath_(std::move(modelPath)), sampleRate_(sampleRate) {
  if (!segmenter_) throw std::invalid_argument("vad");
}

void SileroSilenceWatcher::Accept(const float* samples, std::int32_t count) {
  if (samples == nullptr) throw std::invalid_argument("samples");
  const std::lock_guard guard(lock_);
  for (std::int32_t i = 0; i < count;) {
    // From an empty block, 700 samples feed one block of 512 and keep 188; the next call starts by
    // adding up to 324.
    const std::int32_t take = std::min(kBlock - blockFill_, count - i);
    std::copy(samples + i, samples + i + take, block_.begin() + blockFill_);
    blockFill_ += take;
    i += take;
    if (blockFill_ == kBlock) {
      segmenter_->Accept(block_.data(), kBlock);
      fed_ += kBlock;
      blockFill_ = 0;
    }
  }
  while (const auto segment = segmenter_->Take()) {
    // With `detectorStart_` 5120, a segment at 1000 of 2000 samples ends at 8120.
    speechEnds_.push_back(detectorStart_ + segment->StartsAtSample + static_cast<std::int64_t>(segment->Samples.size()));
  }
}

bool SileroSilenceWatcher::Speaking() {
  const std::lock_guard guard(lock_);
  return segmenter_->Speaking();
}

std::vector<std::int64_t> SileroSilenceWatcher::Boundaries() {
  const std::lock_guard guard(lock_);
  std::vector<std::int64_t> boundaries = speechEnds_;
  // Quiet at the end of what was fed: the present is a boundary too.
  if (fed_ > 0 && !segmenter_->Speaking()) boundaries.push_back(fed_);
  return boundaries;
}

std::vector<std::int64_t> SileroSilenceWatcher::SpeechEnds() {
  const std::lock_guard guard(lock_);
  return speechEnds_;
}

void SileroSilenceWatcher::Reset() {
  const std::lock_guard guard(lock_);
  segmenter_->Reset();
  speechEnds_.clear();
  fed_ = 0;
  detectorStart_ = 0;
  blockFill_ = 0;
}

bool SileroSilenceWatcher::Retune(float minSilenceSeconds) {
  if (modelPath_.isEmpty()) return false;
  std::unique_ptr<SpeechSegmenter> fresh;
  try {
    // Opened before taking the lock, so a slow load doesn't hold up Accept.
    fresh = SpeechSegmenter::Open(modelPath_, 0.5f, minSilenceSeconds, 0.25f, 20.0f, sampleRate_, 60.0f);
  } catch (const NativeLoadError&) {
    return false;
  }
  const std::lock_guard guard(lock_);
  segmenter_.swap(fresh);
  // The new detector counts from zero, but the window reads every position on the run's count: a
  // pause heard after the retune must not move back by what was heard before it.
  speechEnds_.clear();
  // Samples waiting in `block_` are not in `fed_` yet; they become the new detector's first ones,
  // so the two counts stay aligned.
  detectorStart_ = fed_;
  return true;
}

float SileroSilenceWatcher::MinSilenceSeconds() {
  const std::lock_guard guard(lock_);
  return segmenter_->MinSilenceSeconds();
}

void SileroSilenceWatcher::Dispose() {
  const std::lock_guard guard(lock_);
  segmenter_->Dispose();
}
