#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "Windows/Win32/CoreAudio.h"

// A source of sound the program can record: a capture device (or the computer's own sound, which
// counts as one), or the sound of one application. Two sources are equal when they are of the same
// kind and all their fields are equal.
class AudioSource {
 public:
  struct InputDevice {
    QString Id;  // the capture endpoint's id, or "pelko:system-output" for the computer's own sound
    QString DeviceName;
    bool operator==(const InputDevice&) const = default;
  };
  struct Application {
    QString ExecutablePath;  // the executable's file name with its extension
    QString ApplicationName;
    bool operator==(const Application&) const = default;
  };

  AudioSource(InputDevice device) : value_(std::move(device)) {}
  AudioSource(Application application) : value_(std::move(application)) {}

  const QString& Name() const;
  bool IsMicrophone() const { return std::holds_alternative<InputDevice>(value_); }
  const InputDevice* AsInputDevice() const { return std::get_if<InputDevice>(&value_); }
  const Application* AsApplication() const { return std::get_if<Application>(&value_); }

  bool operator==(const AudioSource&) const = default;

 private:
  std::variant<InputDevice, Application> value_;
};

namespace AudioInterop {

using WAVEFORMATEX = ::WAVEFORMATEX;

// The one sample format of the program: mono 32-bit float at 16,000 samples a second.
inline constexpr std::uint32_t kSampleRate = 16000;
WAVEFORMATEX Mono16kFloat();

}  // namespace AudioInterop

// What every capture offers: delivery of new sample arrays (mono float, 16 kHz) to a callback on
// the capture's own thread, until the capture is disposed. Each array belongs to the receiver.
class SampleCapture {
 public:
  using SamplesCallback = std::function<void(std::vector<float>)>;
  virtual ~SampleCapture() = default;
  virtual void Start(SamplesCallback onSamples) = 0;
  virtual void Dispose() = 0;
};
