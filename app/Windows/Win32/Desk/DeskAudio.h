#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Windows/Win32/CoreAudio.h"
#include "Windows/Win32/Desk/Desktop.h"

namespace desk {

// The desk's audio: endpoints, what each microphone hears, and the sessions that play into the
// render endpoints. Capture is paced by the desk clock in 10 ms packets at 16 kHz mono float;
// more than a second left undrained is dropped, as a device's buffer overflows.
struct AudioEndpoint {
  std::u16string id, name, enumerator;
  EDataFlow flow = eCapture;
  float volume = 1.0f;
  bool removed = false;
};

// A stretch of what a microphone hears; `silentFlag` packets carry AUDCLNT_BUFFERFLAGS_SILENT.
struct SignalPiece {
  std::vector<float> samples;
  bool silentFlag = false;
};

struct AudioSession {
  u32 pid = 0;
  std::u16string endpoint;
  AudioSessionState state = AudioSessionStateActive;
  float volume = 1.0f;
  bool systemSounds = false;
};

class DeskAudio {
 public:
  // The audio of the current desk; a fresh desk has none of it.
  static DeskAudio& Current();

  std::mutex mu;
  std::vector<AudioEndpoint> endpoints;
  std::u16string defaultCapture, defaultRender;
  std::map<std::u16string, std::deque<SignalPiece>> heard;
  std::vector<AudioSession> sessions;
  std::vector<ComPtr<IMMNotificationClient>> listeners;
  bool microphoneDenied = false;  // the user's or the machine's consent says "Deny"

  // mu held.
  AudioEndpoint* FindLocked(const std::u16string& id);
  bool AnyActiveSessionLocked(const std::u16string& endpoint);
  // Takes the next `frames` samples a microphone hears (zeros when nothing is queued).
  std::vector<float> TakeHeardLocked(const std::u16string& endpoint, std::size_t frames, bool& silentFlag);

  // Tells every registered listener, on a desk thread of its own, as Windows does.
  void Notify(std::function<void(IMMNotificationClient&)> call);
};

// The device enumerator the desk's CoCreateInstance answers for CLSID_MMDeviceEnumerator.
IUnknown* NewDeviceEnumerator();

}  // namespace desk
