#pragma once

#include <cmath>
#include <cstdint>

namespace pelko::sherpa {

// The engine ends or hangs the process on arguments outside these bounds instead of failing the
// call, so the bridge refuses them first:
// - audio handed to the recogniser or the speaker extractor: 8,000 to 192,000 Hz (it resamples
//   to its own rate; 0 divides by zero, 1 or a negative rate aborts, huge rates never finish);
// - the voice-activity detector: 16,000 Hz and windows of 512 samples only (other values end the
//   process with the detector models in use), and a buffer of more than 0 and at most 600 seconds
//   (0 or less aborts, very long buffers take all memory).
constexpr int32_t kMinAudioRate = 8000;
constexpr int32_t kMaxAudioRate = 192000;
constexpr int32_t kDetectorRate = 16000;
constexpr int32_t kDetectorWindow = 512;
constexpr float kMaxDetectorBufferSeconds = 600.0f;

constexpr bool usable_audio_rate(int32_t rate) { return rate >= kMinAudioRate && rate <= kMaxAudioRate; }

inline bool usable_detector_setup(int32_t window_size, int32_t sample_rate, float buffer_seconds) {
  return window_size == kDetectorWindow && sample_rate == kDetectorRate && std::isfinite(buffer_seconds) &&
         buffer_seconds > 0.0f && buffer_seconds <= kMaxDetectorBufferSeconds;
}

}  // namespace pelko::sherpa
