#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Windows/AudioSource.h"
#include "Windows/WasapiCapture.h"

// The sound sources this computer offers, and the opening of one for capture.
class WasapiSourceListing {
 public:
  // The computer's own sound, offered among the input devices.
  static inline const QString kSystemOutputId = QStringLiteral("pelko:system-output");

  WasapiSourceListing() = delete;

  // The computer's sound (when there is a default output device) and every active capture
  // endpoint, in the core's order.
  static std::vector<AudioSource> InputDevices();
  static std::optional<AudioSource> DefaultMicrophone();
  // Opened, not started.
  static std::unique_ptr<WasapiCapture> Open(const AudioSource& source);

  // Where microphone openings write their timing; nothing while unset.
  static void SetLog(std::function<void(const QString&)> log);
};
