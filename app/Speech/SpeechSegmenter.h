#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// One voice-activity detector of the speech bridge: fed samples, it hands out finished stretches
// of speech and tells whether speech is heard now. A detector is not re-entrant, so every call is
// serialised.
class SpeechSegmenter {
 public:
  struct Segment {
    std::vector<float> Samples;
    // Counted from the detector's first sample since it was opened or reset; 64-bit so that a
    // meeting of any length keeps exact positions.
    std::int64_t StartsAtSample = 0;
    bool operator==(const Segment&) const = default;
  };

  SpeechSegmenter(const SpeechSegmenter&) = delete;
  SpeechSegmenter& operator=(const SpeechSegmenter&) = delete;
  ~SpeechSegmenter();

  static std::unique_ptr<SpeechSegmenter> Open(const QString& modelPath, float threshold, float minSilenceSeconds,
                                               float minSpeechSeconds, float maxSpeechSeconds,
                                               std::int32_t sampleRate, float bufferSeconds);

  void Accept(const float* samples, std::int32_t count);
  bool Speaking();
  std::optional<Segment> Take();
  void Flush();
  void Reset();
  void Dispose();
  // The silence that ends a stretch of speech, as the detector was opened with it.
  float MinSilenceSeconds() const { return minSilenceSeconds_; }

 private:
  SpeechSegmenter(void* handle, float minSilenceSeconds) : handle_(handle), minSilenceSeconds_(minSilenceSeconds) {}
  void* Handle() const;

  std::mutex lock_;
  void* handle_;
  const float minSilenceSeconds_;
  // Samples accepted since opening or the last reset: the detector reports starts in 32 bits,
  // which wrap after a day and a half of audio, and this count restores the lost high bits.
  std::int64_t accepted_ = 0;
};
