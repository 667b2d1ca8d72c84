#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "Foundation/AudioSource.h"
#include "Windows/Win32/CoreAudio.h"

namespace AudioInterop {

using WAVEFORMATEX = ::WAVEFORMATEX;

// The one sample format of the program: mono 32-bit float at 16,000 samples a second.
inline constexpr std::uint32_t kSampleRate = 16000;
WAVEFORMATEX Mono16kFloat();

}  // namespace AudioInterop

// What every capture offers: mono 32-bit float samples at 16 kHz, one new array per call on the
// capture's own thread (each array belongs to the receiver), and the failure that ends a capture
// which can no longer deliver (a device that went away), so its reader never waits in silence.
class SampleCapture {
 public:
  using OnSamples = std::function<void(std::vector<float>)>;
  using OnFailed = std::function<void(std::exception_ptr)>;

  virtual ~SampleCapture() = default;
  virtual void Start(OnSamples onSamples, OnFailed onFailed) = 0;
  // Stops the delivery; the object stays usable for reading what it kept.
  virtual void Stop() = 0;
};
