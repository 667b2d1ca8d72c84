#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
  // The same, kept on its source as the system moves it: a microphone plugged back or replaced by
  // the default one, the computer's sound on the default output device, an application's new
  // process. It fails only once the source stays gone.
  static std::unique_ptr<SampleCapture> OpenFollowing(const AudioSource& source);

  // Where microphone openings write their timing; nothing while unset.
  static void SetLog(std::function<void(const QString&)> log);

  // One source per application family playing sound now, in the core's order. NotAvailable on a
  // Windows build that cannot capture one application.
  static std::vector<AudioSource> Applications();
  // (executable file name, family root id) of every family with an active session on an active
  // device of the flow (output: playing sound; capture: using a microphone); the program itself
  // only while the first-run practice runs.
  static std::vector<std::pair<QString, DWORD>> ActiveProcesses(EDataFlow flow = eRender);
  // Whether this Windows can capture one application's sound; asked once per process.
  static bool ProcessLoopbackWorks();
  // The file name without a final ".exe" in any case.
  static QString PrettyName(const QString& fileName);
};
