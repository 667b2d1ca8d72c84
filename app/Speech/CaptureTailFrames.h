#pragma once

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/DictationAudio.h"

// The loudness of the last minute of audio in short frames, and the wait after the key is released
// that lets a speaker finish the word.
class CaptureTailFrames {
 public:
  explicit CaptureTailFrames(std::int32_t sampleRate);

  void Feed(const float* samples, std::int64_t count);
  // Oldest first; a digitally silent frame has no value.
  CoreBridge::FrameLoudness FrameDecibels() const;

  using Delay = std::function<QCoro::Task<void>(double seconds)>;
  // Waits the grace time, then frame by frame while the tail still sounds like speech, at most
  // until the extra maximum.
  static QCoro::Task<void> WaitAsync(std::function<bool()> speaking, Delay delay = {});

 private:
  std::int64_t frameLength_;
  std::vector<std::optional<double>> ring_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  double sum_ = 0;
  std::int64_t count_ = 0;
};
