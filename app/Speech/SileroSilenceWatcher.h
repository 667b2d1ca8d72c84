#pragma once

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Speech/SpeechSegmenter.h"

// Feeds a voice-activity detector in the 512-sample blocks it expects, whatever the capture's chunk
// size, and answers where the silences are: the end of every finished stretch of speech, and the
// present when nothing is heard now. Positions count samples since the last reset: the run's own
// positions, which a retune in the middle of a run keeps.
class SileroSilenceWatcher {
 public:
  // `modelPath` may be empty: the watcher then cannot be retuned.
  SileroSilenceWatcher(std::unique_ptr<SpeechSegmenter> vad, QString modelPath, std::int32_t sampleRate);

  void Accept(const float* samples, std::int32_t count);
  bool Speaking();
  std::vector<std::int64_t> Boundaries();
  std::vector<std::int64_t> SpeechEnds();
  void Reset();
  // Swaps in a detector with another minimum silence; false when it cannot be opened (the old one
  // stays). A missing or broken model file is the caller's to hear about.
  bool Retune(float minSilenceSeconds);
  // The minimum silence of the current detector.
  float MinSilenceSeconds();
  void Dispose();

 private:
  static constexpr std::int32_t kBlock = 512;

  std::mutex lock_;
  std::unique_ptr<SpeechSegmenter> segmenter_;
  QString modelPath_;
  std::int32_t sampleRate_;
  std::array<float, kBlock> block_{};
  std::int32_t blockFill_ = 0;
  std::int64_t fed_ = 0;
  std::int64_t detectorStart_ = 0;  // where the current detector's own count began
  std::vector<std::int64_t> speechEnds_;
};
