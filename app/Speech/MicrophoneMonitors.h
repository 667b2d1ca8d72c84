#pragma once

#include <QtCore/QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge/DictationAudio.h"

// Notices a live microphone that clips persistently: of the last eight blocks, five or more
// reached full scale.
class MicrophoneOverloadMonitor {
 public:
  explicit MicrophoneOverloadMonitor(std::int64_t blockSamples) : blockSamples_(blockSamples) {}

  void Observe(const std::vector<float>& chunk);
  bool IsOverloaded() const { return overloaded_; }
  float LastPeak() const { return lastPeak_; }

 private:
  std::int64_t blockSamples_;
  std::array<bool, 8> clipped_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::int64_t counted_ = 0;
  float blockPeak_ = 0;
  float lastPeak_ = 0;
  bool overloaded_ = false;
};

// Tells once per dictation that the first sound arrived and whether the microphone is too quiet,
// measured over the first stretch after the voice detector first heard speech. A microphone that
// gives nothing but digital zeros from the start (a muted headset) never hears speech: after a few
// seconds of them it is told quiet as well.
class DictationMicrophoneMonitor : public QObject {
  Q_OBJECT

 public:
  explicit DictationMicrophoneMonitor(std::int32_t sampleRate);

  // Safe from two threads: exactly one caller raises `FirstSound`.
  void ObserveSound(const float* samples, std::int32_t count);
  // The worker's feed, with whether the detector hears speech now.
  void Feed(const float* samples, std::int32_t count, bool speaking);

 Q_SIGNALS:
  void FirstSound();
  void Checked(const CoreBridge::QuietMicVerdict& verdict);

 private:
  std::int64_t frameLength_;
  std::size_t framesNeeded_;
  std::int64_t mutedAfter_;
  std::int64_t zeros_ = 0;
  CoreBridge::FrameLoudness frames_;
  double sum_ = 0;
  std::int64_t count_ = 0;
  std::atomic<int> firstSoundSeen_{0};
  bool speechSeen_ = false;
  bool checked_ = false;
};
