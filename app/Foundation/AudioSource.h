#pragma once

#include <QtCore/QString>

#include <variant>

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
