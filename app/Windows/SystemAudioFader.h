#pragma once

#include <QtCore/QString>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "Windows/Win32/CoreAudio.h"

// Lowers every other application's sound while the user dictates and brings it back afterwards,
// smoothly, through the volumes of their audio sessions. The program's own sessions are never
// touched. Quieten and Restore may run on different pool threads at once: one lock keeps the
// saved volumes whole, so a quick release never leaves other applications quiet.
class SystemAudioFader {
 public:
  using LogCallback = std::function<void(const QString&)>;

  explicit SystemAudioFader(LogCallback log = {});
  ~SystemAudioFader();
  SystemAudioFader(const SystemAudioFader&) = delete;
  SystemAudioFader& operator=(const SystemAudioFader&) = delete;

  // Nothing for a percent of 0 or less, or while volumes are already saved.
  void Quieten(std::int32_t attenuationPercent);
  // Fades every saved session back to its saved volume and forgets them.
  void Restore();
  void Dispose() { Restore(); }

 private:
  std::vector<std::pair<ComPtr<ISimpleAudioVolume>, DWORD>> OtherSessions();
  void Slide(ISimpleAudioVolume* session, float from, float to);

  LogCallback log_;
  DWORD ownPid_;
  std::mutex mu_;
  std::vector<std::pair<ComPtr<ISimpleAudioVolume>, float>> saved_;
};
