/*
 * Changes the desk's fake sound hardware: its endpoints, the signal queued for each microphone,
 * and the sessions of applications. The state lives in the shared DeskAudio and is edited under
 * its lock, which the three helpers below take themselves. Changes that listeners hear of follow
 * one order: edit under the lock, leave the scope, then call Notify, so a client that looks at the
 * state finds the change already made.
 */
#include <cmath>

#include "Windows/Win32/Desk/DeskAudio.h"
#include "Windows/Win32/Desk/Driver.h"

namespace desk {

namespace {

// Both flows share one numbering taken from the list's size: a microphone added first ends in {1},
// speakers added next in {2}. RemoveEndpoint marks an entry instead of erasing it, so a removal
// never frees a number for reuse.
std::u16string AddEndpoint(EDataFlow flow, const std::u16string& name, const std::u16string& enumerator) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  const std::u16string prefix = flow == eCapture ? u"{0.0.1.00000000}.{" : u"{0.0.0.00000000}.{";
  const std::string number = std::to_string(audio.endpoints.size() + 1);
  std::u16string id = prefix + std::u16string(number.begin(), number.end()) + u"}";
  audio.endpoints.push_back(AudioEndpoint{id, name, enumerator, flow, 1.0f, false});
  // The first endpoint of a flow becomes its default. The callers announce only OnDeviceAdded, so
  // listeners get no default-changed call for it.
  std::u16string& fallback = flow == eCapture ? audio.defaultCapture : audio.defaultRender;
  if (fallback.empty()) fallback = id;
  return id;
}

// Pieces line up in the order of the calls. The id is not checked against the endpoints: an
// unknown one simply gets a queue of its own.
void Queue(const std::u16string& microphone, SignalPiece piece) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  audio.heard[microphone].pieces.push_back(std::move(piece));
}

// Runs the change, with the lock held, on each session of the process, inactive ones included; a
// process without sessions is left alone silently.
template <class F>
void ForSessions(u32 pid, F&& change) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  for (auto& session : audio.sessions) {
    if (session.pid == pid) change(session);
  }
}

}  // namespace

std::u16string Driver::AddMicrophone(const std::u16string& name, const std::u16string& enumerator) {
  const std::u16string id = AddEndpoint(eCapture, name, enumerator);
  DeskAudio::Current().Notify([&](IMMNotificationClient& client) { client.OnDeviceAdded(id.c_str()); });
  return id;
}

std::u16string Driver::AddSpeakers(const std::u16string& name) {
  const std::u16string id = AddEndpoint(eRender, name, u"HDAUDIO");
  DeskAudio::Current().Notify([&](IMMNotificationClient& client) { client.OnDeviceAdded(id.c_str()); });
  return id;
}

// An unknown id changes nothing and notifies nobody. The flow is copied out because the endpoint
// pointer is used only while the lock is held.
void Driver::SetDefault(const std::u16string& id) {
  DeskAudio& audio = DeskAudio::Current();
  EDataFlow flow = eCapture;
  {
    std::lock_guard lock(audio.mu);
    const AudioEndpoint* endpoint = audio.FindLocked(id);
    if (endpoint == nullptr) return;
    flow = endpoint->flow;
    (flow == eCapture ? audio.defaultCapture : audio.defaultRender) = id;
  }
  audio.Notify([&](IMMNotificationClient& client) { client.OnDefaultDeviceChanged(flow, eConsole, id.c_str()); });
}

void Driver::RemoveEndpoint(const std::u16string& id) {
  DeskAudio& audio = DeskAudio::Current();
  EDataFlow flow = eCapture;
  std::u16string successor;
  {
    std::lock_guard lock(audio.mu);
    AudioEndpoint* endpoint = audio.FindLocked(id);
    if (endpoint == nullptr) return;
    // Marked before the search below, which would otherwise be able to pick this same endpoint as
    // its own successor. The entry stays in the list so that PlugBackEndpoint can find it by id.
    endpoint->removed = true;
    flow = endpoint->flow;
    // As Windows does, the default of the flow passes to an endpoint still there.
    std::u16string& fallback = flow == eCapture ? audio.defaultCapture : audio.defaultRender;
    if (fallback == id) {
      // The earliest added endpoint wins: with microphones 1, 2 and 3 and 1 the default, removing
      // 1 makes 2 the default, and plugging 1 back in leaves it at 2.
      for (const AudioEndpoint& other : audio.endpoints) {
        if (!other.removed && other.flow == flow) {
          successor = other.id;
          break;
        }
      }
      // With no endpoint of the flow left, the default keeps the removed id, and no default change
      // is announced.
      if (!successor.empty()) fallback = successor;
    }
  }
  // Listeners hear of the removal first and of the new default after it.
  audio.Notify([&](IMMNotificationClient& client) { client.OnDeviceRemoved(id.c_str()); });
  if (!successor.empty()) {
    audio.Notify([&](IMMNotificationClient& client) { client.OnDefaultDeviceChanged(flow, eConsole, successor.c_str()); });
  }
}

void Driver::PlugBackEndpoint(const std::u16string& id) {
  DeskAudio& audio = DeskAudio::Current();
  {
    std::lock_guard lock(audio.mu);
    AudioEndpoint* endpoint = audio.FindLocked(id);
    // Plugging in an endpoint that is already present does nothing, so listeners hear no second
    // arrival.
    if (endpoint == nullptr || !endpoint->removed) return;
    endpoint->removed = false;
  }
  audio.Notify([&](IMMNotificationClient& client) { client.OnDeviceAdded(id.c_str()); });
}

void Driver::SetEndpointVolume(const std::u16string& id, float volume) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  if (AudioEndpoint* endpoint = audio.FindLocked(id)) endpoint->volume = volume;
}

void Driver::Speak(const std::u16string& microphone, std::vector<float> samples) {
  Queue(microphone, SignalPiece{std::move(samples), false});
}

void Driver::SpeakTone(const std::u16string& microphone, double hz, double dbfs, double seconds) {
  // Full scale is 1.0, so 0 dBFS gives a peak of 1.0 and -20 dBFS a peak of 0.1.
  const double amplitude = std::pow(10.0, dbfs / 20.0);
  // Half a second makes 8000 samples; a fraction of a sample is cut off.
  std::vector<float> samples(static_cast<std::size_t>(seconds * 16000));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / 16000.0));
  }
  Speak(microphone, std::move(samples));
}

void Driver::EmitSilentPackets(const std::u16string& microphone, double seconds) {
  // The samples are 0.5 and not zero, so a reader that ignores the silent flag takes in a clear
  // signal where it should have silence.
  Queue(microphone, SignalPiece{std::vector<float>(static_cast<std::size_t>(seconds * 16000), 0.5f), true});
}

void Driver::PlayFromApp(u32 pid, const std::u16string& endpoint) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  // Without samples the session has no sound of its own to run out. Each call adds another
  // session, even for the same process and endpoint.
  audio.sessions.push_back(AudioSession{pid, endpoint, AudioSessionStateActive, 1.0f, false, {}, 0});
}

void Driver::PlayFromApp(u32 pid, const std::u16string& endpoint, std::vector<float> samples) {
  const std::int64_t now = Desk().clock.Now();
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  // The clock counts milliseconds and the sound has 16 samples in each, so a start at 250 ms is
  // stored as sample 4000.
  audio.sessions.push_back(AudioSession{pid, endpoint, AudioSessionStateActive, 1.0f, false, std::move(samples), now * 16});
}

// Capture and playback sessions share one list and differ only by their endpoint, so StopApp and
// SetSessionVolume reach both kinds.
void Driver::CaptureFromApp(u32 pid, const std::u16string& microphone) { PlayFromApp(pid, microphone); }

// The sessions stay in the list, so SessionVolume still answers for a stopped process.
void Driver::StopApp(u32 pid) {
  ForSessions(pid, [](AudioSession& session) { session.state = AudioSessionStateInactive; });
}

void Driver::SetSessionVolume(u32 pid, float volume) {
  ForSessions(pid, [&](AudioSession& session) { session.volume = volume; });
}

float Driver::SessionVolume(u32 pid) {
  // Stays -1 when the process has no session; with several, the one added last gives the answer.
  float volume = -1.0f;
  ForSessions(pid, [&](AudioSession& session) { volume = session.volume; });
  return volume;
}

void Driver::SetMicrophoneConsent(bool allowed) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  audio.microphoneDenied = !allowed;
}

}  // namespace desk
