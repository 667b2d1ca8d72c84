#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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

// What a microphone hears and where each capture client on it is. As in shared mode on Windows,
// every client receives the whole stream; a piece goes once every client has taken it.
struct HeardStream {
  std::deque<SignalPiece> pieces;
  std::int64_t start = 0;  // the stream position of the first piece's first sample
  std::map<std::uint64_t, std::int64_t> readers;  // each client's next stream position
};

struct AudioSession {
  u32 pid = 0;
  std::u16string endpoint;
  AudioSessionState state = AudioSessionStateActive;
  float volume = 1.0f;
  bool systemSounds = false;
  // What the session plays into its endpoint's mix, from a desk frame (16 per ms) on; the session
  // turns inactive once it has played it all.
  std::vector<float> sound;
  std::int64_t soundFrom = 0;
};

class DeskAudio {
 public:
  // The audio of the current desk; a fresh desk has none of it.
  static DeskAudio& Current();

  DeskAudio() = default;
  ~DeskAudio();
  DeskAudio(const DeskAudio&) = delete;
  DeskAudio& operator=(const DeskAudio&) = delete;

  std::mutex mu;
  std::vector<AudioEndpoint> endpoints;
  std::u16string defaultCapture, defaultRender;
  std::map<std::u16string, HeardStream> heard;
  std::vector<AudioSession> sessions;
  std::vector<ComPtr<IMMNotificationClient>> listeners;
  bool microphoneDenied = false;  // the user's or the machine's consent says "Deny"
  // Process loopback exists from this Windows build on; its activation completes after the delay.
  DWORD processLoopbackFromBuild = 20348;
  int loopbackActivationDelayMs = 0;

  // mu held.
  AudioEndpoint* FindLocked(const std::u16string& id);
  bool AnyActiveSessionLocked(const std::u16string& endpoint);
  bool AnyActiveSessionLocked(const std::function<bool(const AudioSession&)>& which);
  // A new capture client of the microphone: it hears from where the others are, or from the first
  // waiting piece when no other listens. Answers the client's reader number.
  std::uint64_t OpenHeardLocked(const std::u16string& endpoint);
  void CloseHeardLocked(const std::u16string& endpoint, std::uint64_t reader);
  // Takes the reader's next `frames` samples of what the microphone hears (zeros when nothing is
  // queued).
  std::vector<float> TakeHeardLocked(const std::u16string& endpoint, std::uint64_t reader, std::size_t frames,
                                     bool& silentFlag);
  // The endpoint's mix of its sessions' sounds (× session and endpoint volume) over `frames`
  // desk frames from `fromFrame`; sessions whose sound has ended turn inactive.
  std::vector<float> MixLocked(const std::u16string& endpoint, std::int64_t fromFrame, std::size_t frames);
  std::vector<float> MixSessionsLocked(const std::function<bool(const AudioSession&)>& which, std::int64_t fromFrame,
                                       std::size_t frames);
  void ExpireSoundsLocked();

  // Tells every registered listener, on a desk thread of its own, as Windows does.
  void Notify(std::function<void(IMMNotificationClient&)> call);
  // Runs a completion on a desk thread of its own; the audio waits for every one when it goes.
  void Complete(std::function<void()> completion);

 private:
  std::mutex completionsMu_;
  std::vector<std::thread> completions_;
};

// The device enumerator the desk's CoCreateInstance answers for CLSID_MMDeviceEnumerator.
IUnknown* NewDeviceEnumerator();
// An audio client capturing what the process and its children play (not yet initialised).
IUnknown* NewProcessLoopbackClient(u32 processRoot);

}  // namespace desk
