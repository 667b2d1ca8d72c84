#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <exception>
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
