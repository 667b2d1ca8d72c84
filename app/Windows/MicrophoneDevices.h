#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Windows/Win32/CoreAudio.h"

// What the program needs to know of a microphone before recording from it.
struct MicrophoneInfo {
  QString Id;
  QString Name;
  bool IsBluetooth = false;
  std::optional<float> Volume;  // the endpoint's master volume, 0…1, when it could be read
  bool operator==(const MicrophoneInfo&) const = default;
};

class MicrophoneDevices {
 public:
  MicrophoneDevices() = delete;
  // Never fails: what could not be learned is left out (not Bluetooth, no volume).
  static MicrophoneInfo Describe(const QString& id, const QString& name);
  static bool IsBluetoothEnumerator(const QString& enumerator);
};

// Calls the action on Windows' notification thread at every change of the audio endpoints:
// added, removed, enabled or disabled, a new default, a changed property.
class MicrophoneDeviceWatch {
 public:
  explicit MicrophoneDeviceWatch(std::function<void()> onChange);
  ~MicrophoneDeviceWatch();
  MicrophoneDeviceWatch(const MicrophoneDeviceWatch&) = delete;
  MicrophoneDeviceWatch& operator=(const MicrophoneDeviceWatch&) = delete;

  // After it returns, no action runs any more.
  void Dispose();

  class Notifications;

 private:
  ComPtr<IMMDeviceEnumerator> enumerator_;
  Notifications* notifications_ = nullptr;  // one reference, registered with Windows
};
