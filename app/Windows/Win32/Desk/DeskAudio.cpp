/*
 * Implements the Core Audio COM interfaces over an in-memory model of endpoints, microphone
 * signals and playing sessions. A caller goes from the device enumerator to a device, from there
 * to an audio client, and after Initialize to a capture client, whose packets fall due as the desk
 * clock advances. The COM objects refer to endpoints by id and to sessions by index and look them
 * up again when called, so a removed endpoint turns into an error code. That shared state sits in
 * one DeskAudio per desk under its `mu`; methods ending in Locked need the caller to hold it, and
 * it is not recursive.
 */
#include "Windows/Win32/Desk/DeskAudio.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "Windows/Win32/ComObject.h"

namespace desk {

namespace {

// The desk clock counts milliseconds, so multiplying a tick by this gives a desk frame: 16 frames
// per ms is 16000 Hz. A packet of 160 frames therefore lasts 10 ms, and the 16000 buffered frames
// last one second.
constexpr std::int64_t kFramesPerMs = 16;
constexpr UINT kPacketFrames = 160;
constexpr std::int64_t kBufferFrames = 16000;

// Guards the map alone; the contents of each DeskAudio are under its own `mu`.
std::mutex audioMu;
// Per desk; desks are never freed, so their addresses stay unique.
std::map<const Desktop*, std::unique_ptr<DeskAudio>> audios;

// Makes a terminated copy that the caller owns and has to free. The extra WCHAR holds the
// terminator, so an empty text still yields a valid string.
LPWSTR CoTaskCopy(const std::u16string& text) {
  auto* copy = static_cast<LPWSTR>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = 0;
  return copy;
}

// The process and every process started from it, from the desk's process table.
std::set<u32> ProcessTree(u32 root) {
  Desktop& desk = Desktop::Current();
  std::lock_guard lock(desk.mu);
  std::set<u32> tree;
  // Climbs from each process through its parents until it meets the root. With root 10, 20 started
  // by 10 and 30 started by 20, the walk 30, 20, 10 puts 30 in the tree.
  for (const auto& [pid, process] : desk.processes) {
    std::set<u32> seen;
    // `seen` ends the walk if parent ids form a loop, which reused process ids could produce; a
    // pid of 0 or one absent from the table ends it too.
    for (u32 at = pid; at != 0 && seen.insert(at).second;) {
      if (at == root) {
        tree.insert(pid);
        break;
      }
      const auto found = desk.processes.find(at);
      at = found == desk.processes.end() ? 0 : found->second.parentPid;
    }
  }
  // The root belongs to its own tree even when the process table does not list it.
  tree.insert(root);
  return tree;
}

class PropertyStore final : public ComObject<IPropertyStore> {
 public:
  explicit PropertyStore(std::u16string id) : id_(std::move(id)) {}
  HRESULT GetValue(const PROPERTYKEY& key, PROPVARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    *value = PROPVARIANT{};
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    // Only an unknown id fails here: a removed endpoint that is still in the list keeps answering
    // its properties.
    const AudioEndpoint* endpoint = audio.FindLocked(id_);
    if (endpoint == nullptr) return AUDCLNT_E_DEVICE_INVALIDATED;
    // A property the desk does not hold is reported as success with an empty value, not as an
    // error. The same goes for an unknown pid within the known format.
    if (!(key.fmtid == kDevicePropertiesFormat)) return S_OK;
    const std::u16string* text = key.pid == PKEY_Device_FriendlyName.pid     ? &endpoint->name
                                 : key.pid == PKEY_Device_EnumeratorName.pid ? &endpoint->enumerator
                                                                             : nullptr;
    // The string in the PROPVARIANT is a fresh copy, so it outlives the lock and belongs to the
    // caller.
    if (text != nullptr) *value = PROPVARIANT{VT_LPWSTR, CoTaskCopy(*text)};
    return S_OK;
  }

 private:
  std::u16string id_;
};

// Delivers one stream in packets of 160 frames from one of three sources: a process tree's
// sessions, a render endpoint's mix, or a microphone's queued signal. Only the microphone case
// registers a reader, since the two mixes are computed afresh from the sessions for any frame
// range.
class CaptureClient final : public ComObject<IAudioCaptureClient> {
 public:
  // `processRoot`: a process loopback of that process and its children (0: an endpoint's stream).
  CaptureClient(std::u16string endpoint, bool loopback, std::int64_t startTick, u32 processRoot)
      : endpoint_(std::move(endpoint)), loopback_(loopback), startTick_(startTick), processRoot_(processRoot) {
    if (!HearsMicrophone()) return;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    reader_ = audio.OpenHeardLocked(endpoint_);
  }
  // Gives the reader up so that it no longer holds back pieces the other clients have taken. It
  // locks `mu`, so the last reference must not be released by a thread already holding that mutex.
  ~CaptureClient() override {
    if (!HearsMicrophone()) return;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    audio.CloseHeardLocked(endpoint_, reader_);
  }

  HRESULT GetNextPacketSize(UINT* frames) override {
    if (frames == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    // Has to come before the audio lock, because ProcessTree takes the desk's own mutex and the
    // two are never held together here.
    FindTree();
    std::lock_guard lock(audio.mu);
    const HRESULT state = DueLocked(audio);
    *frames = state == S_OK ? kPacketFrames : 0;
    // S_FALSE from DueLocked is an internal signal for no packet yet; the caller sees S_OK with
    // zero frames, and only failures pass through.
    return state < 0 ? state : S_OK;
  }

  HRESULT GetBuffer(BYTE** data, UINT* frames, DWORD* flags, std::uint64_t*, std::uint64_t*) override {
    if (data == nullptr || frames == nullptr || flags == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    FindTree();
    std::lock_guard lock(audio.mu);
    const HRESULT state = DueLocked(audio);
    if (state < 0) return state;
    *frames = 0;
    *flags = 0;
    *data = nullptr;
    if (state != S_OK) return S_OK;  // AUDCLNT_S_BUFFER_EMPTY
    bool silent = false;
    // `delivered_` counts from the start of the stream, while the mix wants absolute desk frames.
    // A client started at tick 500 that has delivered 320 frames reads on from 500 * 16 + 320 =
    // 8320.
    const std::int64_t from = startTick_ * kFramesPerMs + delivered_;
    packet_ = processRoot_ != 0 ? audio.MixSessionsLocked(Ours(), from, kPacketFrames)
              : loopback_       ? audio.MixLocked(endpoint_, from, kPacketFrames)
                                : audio.TakeHeardLocked(endpoint_, reader_, kPacketFrames, silent);
    // The packet counts as delivered here, not in ReleaseBuffer, so two GetBuffer calls in a row
    // give two different packets. The data pointer refers to `packet_` and holds until the next
    // packet replaces it or the client goes.
    delivered_ += kPacketFrames;
    *frames = kPacketFrames;
    *flags = silent ? AUDCLNT_BUFFERFLAGS_SILENT : 0;
    *data = reinterpret_cast<BYTE*>(packet_.data());
    return S_OK;
  }

  HRESULT ReleaseBuffer(UINT) override { return S_OK; }

 private:
  // S_OK with a packet waiting, S_FALSE without; the device's failure when it is gone.
  HRESULT DueLocked(DeskAudio& audio) {
    const AudioEndpoint* endpoint = audio.FindLocked(endpoint_);
    // A process loopback is tied to no endpoint, so removing a device does not end it.
    if (processRoot_ == 0 && (endpoint == nullptr || endpoint->removed)) return AUDCLNT_E_DEVICE_INVALIDATED;
    // Frames that should have arrived since the start. After 25 ms, 400 are due: two packets can
    // be fetched, and the 80 frames left over wait until the clock reaches 30 ms.
    const std::int64_t due = (Desktop::Current().clock.Now() - startTick_) * kFramesPerMs;
    // Keeps the backlog within one second. A client that first asks after 3000 ms has 48000 frames
    // due, so its count jumps to 32000 and 100 packets remain.
    delivered_ = std::max(delivered_, due - kBufferFrames);
    // Loopback delivers nothing while nothing plays.
    const bool playing = processRoot_ != 0 ? audio.AnyActiveSessionLocked(Ours()) : audio.AnyActiveSessionLocked(endpoint_);
    // Skips the quiet time instead of owing it as silence, so nothing is waiting now and the count
    // resumes from this moment when a session becomes active.
    if (loopback_ && !playing) delivered_ = due;
    return due - delivered_ >= kPacketFrames ? S_OK : S_FALSE;
  }

  bool HearsMicrophone() const { return processRoot_ == 0 && !loopback_; }

  // The processes of the captured tree, read before the audio lock is taken.
  void FindTree() {
    if (processRoot_ != 0) tree_ = ProcessTree(processRoot_);
  }
  // The returned function refers to this client and its `tree_`, so it must not outlive the call
  // it is made for.
  std::function<bool(const AudioSession&)> Ours() const {
    return [this](const AudioSession& session) { return tree_.count(session.pid) != 0; };
  }

  std::u16string endpoint_;
  bool loopback_;
  std::int64_t startTick_;
  u32 processRoot_;
  std::set<u32> tree_;
  std::int64_t delivered_ = 0;
  std::uint64_t reader_ = 0;
  std::vector<float> packet_;
};

// Holds the settings checked by Initialize and makes the capture client on demand. A nonzero
// `processRoot` selects process loopback, and the endpoint id then goes unused.
class AudioClient final : public ComObject<IAudioClient> {
 public:
  explicit AudioClient(std::u16string endpoint, u32 processRoot = 0)
      : endpoint_(std::move(endpoint)), processRoot_(processRoot) {}

  HRESULT Initialize(DWORD shareMode, DWORD streamFlags, std::int64_t, std::int64_t, const WAVEFORMATEX* format,
                     const GUID*) override {
    if (initialized_) return AUDCLNT_E_ALREADY_INITIALIZED;
    if (format == nullptr) return E_POINTER;
    // Float samples, one channel, 16000 per second, 4 bytes each, hence 64000 bytes per second.
    // The format must match in full, as nothing here converts samples; the buffer durations are
    // ignored.
    const WAVEFORMATEX mono16kFloat{3, 1, 16000, 64000, 4, 32, 0};
    if (shareMode != AUDCLNT_SHAREMODE_SHARED || !(*format == mono16kFloat)) return AUDCLNT_E_UNSUPPORTED_FORMAT;
    loopback_ = (streamFlags & AUDCLNT_STREAMFLAGS_LOOPBACK) != 0;
    if (processRoot_ != 0) {
      if (!loopback_) return E_INVALIDARG;
      initialized_ = true;
      return S_OK;
    }
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    const AudioEndpoint* endpoint = audio.FindLocked(endpoint_);
    if (endpoint == nullptr || endpoint->removed) return AUDCLNT_E_DEVICE_INVALIDATED;
    // Loopback goes with render endpoints and plain capture with capture endpoints; either mixture
    // is refused. `initialized_` is still false after a failure, so the caller may try again.
    if (loopback_ != (endpoint->flow == eRender)) return E_INVALIDARG;
    initialized_ = true;
    return S_OK;
  }

  HRESULT GetService(const IID& interfaceId, void** service) override {
    if (service == nullptr) return E_POINTER;
    *service = nullptr;
    if (!initialized_) return AUDCLNT_E_NOT_INITIALIZED;
    if (!(interfaceId == IAudioCaptureClient::Iid)) return E_NOINTERFACE;
    // Made once and then shared, so repeated calls continue the same stream. Its clock starts at
    // this first request, not at Start.
    if (!capture_) {
      capture_ = ComPtr<IAudioCaptureClient>::Adopt(
          new CaptureClient(endpoint_, loopback_, Desktop::Current().clock.Now(), processRoot_));
    }
    // `capture_` keeps its own reference, and this one belongs to the caller.
    capture_->AddRef();
    *service = capture_.get();
    return S_OK;
  }

  // Start and Stop only check that the client is initialised; neither pauses the packets.
  HRESULT Start() override { return initialized_ ? S_OK : AUDCLNT_E_NOT_INITIALIZED; }
  HRESULT Stop() override { return initialized_ ? S_OK : AUDCLNT_E_NOT_INITIALIZED; }
  // A reset stream starts afresh: the next capture service is paced from its own start.
  HRESULT Reset() override {
    if (!initialized_) return AUDCLNT_E_NOT_INITIALIZED;
    // Only this client's reference is dropped. A caller still holding the old capture client can
    // go on reading from it until releasing it.
    capture_ = ComPtr<IAudioCaptureClient>();
    return S_OK;
  }

 private:
  std::u16string endpoint_;
  u32 processRoot_;
  bool initialized_ = false;
  bool loopback_ = false;
  ComPtr<IAudioCaptureClient> capture_;
};

// One session's control and volume: a single object answering both interfaces.
class SessionControl final : public IAudioSessionControl2, public ISimpleAudioVolume {
 public:
  explicit SessionControl(std::size_t index) : index_(index) {}
  HRESULT QueryInterface(const IID& interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IUnknown always leads to the same base, since COM callers compare IUnknown pointers to tell
    // whether two interfaces are one object. The explicit casts matter because each base has its
    // own address.
    if (interfaceId == IUnknown::Iid || interfaceId == IAudioSessionControl2::Iid) {
      *object = static_cast<IAudioSessionControl2*>(this);
    } else if (interfaceId == ISimpleAudioVolume::Iid) {
      *object = static_cast<ISimpleAudioVolume*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  // One counter serves both interfaces, so the object lives until references taken through either
  // are gone. It starts at one, owned by whoever created it.
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetState(AudioSessionState* state) override {
    return Read([&](AudioSession& session) { *state = session.state; });
  }
  HRESULT GetProcessId(DWORD* processId) override {
    return Read([&](AudioSession& session) { *processId = session.pid; });
  }
  HRESULT IsSystemSoundsSession() override {
    bool system = false;
    const HRESULT result = Read([&](AudioSession& session) { system = session.systemSounds; });
    return result < 0 ? result : (system ? S_OK : S_FALSE);
  }
  HRESULT SetMasterVolume(float level, const GUID*) override {
    // Bounds are included: 0 mutes and 1 leaves the sound as it is. The level is applied when a
    // packet is mixed, so a change is heard from the next packet on.
    if (level < 0.0f || level > 1.0f) return E_INVALIDARG;
    return Read([&](AudioSession& session) { session.volume = level; });
  }
  HRESULT GetMasterVolume(float* level) override {
    return Read([&](AudioSession& session) { *level = session.volume; });
  }

 private:
  ~SessionControl() = default;
  template <class F>
  HRESULT Read(F&& use) {
    // Runs `use` on the session under the audio lock, for setters as well as getters. The callback
    // must not call back into anything that takes `mu`.
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    // The session is known only by its place in the list, so entries must not be erased or
    // reordered while controls exist; one that ends is marked expired and answers as a lost
    // device.
    if (index_ >= audio.sessions.size() || audio.sessions[index_].state == AudioSessionStateExpired) {
      return AUDCLNT_E_DEVICE_INVALIDATED;
    }
    use(audio.sessions[index_]);
    return S_OK;
  }
  std::size_t index_;
  std::atomic<ULONG> references_{1};
};

// A snapshot of the sessions found when it was made: later ones do not appear, and one that
// expires meanwhile still counts but its control answers with a failure.
class SessionEnumerator final : public ComObject<IAudioSessionEnumerator> {
 public:
  explicit SessionEnumerator(std::vector<std::size_t> indexes) : indexes_(std::move(indexes)) {}
  HRESULT GetCount(int* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<int>(indexes_.size());
    return S_OK;
  }
  HRESULT GetSession(int index, IAudioSessionControl2** session) override {
    if (session == nullptr) return E_POINTER;
    if (index < 0 || index >= static_cast<int>(indexes_.size())) return E_INVALIDARG;
    *session = new SessionControl(indexes_[index]);
    return S_OK;
  }

 private:
  std::vector<std::size_t> indexes_;
};

class SessionManager final : public ComObject<IAudioSessionManager2> {
 public:
  explicit SessionManager(std::u16string endpoint) : endpoint_(std::move(endpoint)) {}
  HRESULT GetSessionEnumerator(IAudioSessionEnumerator** sessions) override {
    if (sessions == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    std::vector<std::size_t> indexes;
    {
      std::lock_guard lock(audio.mu);
      // Brings the states up to date first, so a control read from this list does not report a
      // finished sound as active.
      audio.ExpireSoundsLocked();
      for (std::size_t i = 0; i < audio.sessions.size(); ++i) {
        if (audio.sessions[i].endpoint == endpoint_ && audio.sessions[i].state != AudioSessionStateExpired) {
          indexes.push_back(i);
        }
      }
    }
    *sessions = new SessionEnumerator(std::move(indexes));
    return S_OK;
  }

 private:
  std::u16string endpoint_;
};

class EndpointVolume final : public ComObject<IAudioEndpointVolume> {
 public:
  explicit EndpointVolume(std::u16string endpoint) : endpoint_(std::move(endpoint)) {}
  HRESULT GetMasterVolumeLevelScalar(float* level) override {
    if (level == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    const AudioEndpoint* endpoint = audio.FindLocked(endpoint_);
    if (endpoint == nullptr || endpoint->removed) return AUDCLNT_E_DEVICE_INVALIDATED;
    *level = endpoint->volume;
    return S_OK;
  }

 private:
  std::u16string endpoint_;
};

class Device final : public ComObject<IMMDevice> {
 public:
  explicit Device(std::u16string id) : id_(std::move(id)) {}
  HRESULT Activate(const IID& interfaceId, DWORD, PROPVARIANT*, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    {
      DeskAudio& audio = DeskAudio::Current();
      std::lock_guard lock(audio.mu);
      const AudioEndpoint* endpoint = audio.FindLocked(id_);
      // Checked before the interface is looked at, so a removed device reports its loss whatever
      // is asked for.
      if (endpoint == nullptr || endpoint->removed) return AUDCLNT_E_DEVICE_INVALIDATED;
      // Consent matters for microphones alone; a render endpoint can still be opened for loopback,
      // and a microphone's other interfaces stay available.
      if (interfaceId == IAudioClient::Iid && endpoint->flow == eCapture && audio.microphoneDenied) {
        return E_ACCESSDENIED;
      }
    }
    if (interfaceId == IAudioClient::Iid) *object = static_cast<IAudioClient*>(new AudioClient(id_));
    else if (interfaceId == IAudioSessionManager2::Iid) *object = static_cast<IAudioSessionManager2*>(new SessionManager(id_));
    else if (interfaceId == IAudioEndpointVolume::Iid) *object = static_cast<IAudioEndpointVolume*>(new EndpointVolume(id_));
    else return E_NOINTERFACE;
    return S_OK;
  }
  HRESULT OpenPropertyStore(DWORD, IPropertyStore** store) override {
    if (store == nullptr) return E_POINTER;
    *store = new PropertyStore(id_);
    return S_OK;
  }
  HRESULT GetId(LPWSTR* id) override {
    if (id == nullptr) return E_POINTER;
    *id = CoTaskCopy(id_);
    return S_OK;
  }

 private:
  std::u16string id_;
};

class DeviceCollection final : public ComObject<IMMDeviceCollection> {
 public:
  explicit DeviceCollection(std::vector<std::u16string> ids) : ids_(std::move(ids)) {}
  HRESULT GetCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<UINT>(ids_.size());
    return S_OK;
  }
  HRESULT Item(UINT index, IMMDevice** device) override {
    if (device == nullptr) return E_POINTER;
    if (index >= ids_.size()) return E_INVALIDARG;
    *device = new Device(ids_[index]);
    return S_OK;
  }

 private:
  std::vector<std::u16string> ids_;
};

class DeviceEnumerator final : public ComObject<IMMDeviceEnumerator> {
 public:
  HRESULT EnumAudioEndpoints(EDataFlow flow, DWORD stateMask, IMMDeviceCollection** devices) override {
    if (devices == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    std::vector<std::u16string> ids;
    {
      std::lock_guard lock(audio.mu);
      for (const auto& endpoint : audio.endpoints) {
        // Removed endpoints are left out, and the rest count as active. A mask without the active
        // bit thus gives an empty collection and S_OK.
        if (!endpoint.removed && (flow == eAll || endpoint.flow == flow) && (stateMask & DEVICE_STATE_ACTIVE) != 0) {
          ids.push_back(endpoint.id);
        }
      }
    }
    *devices = new DeviceCollection(std::move(ids));
    return S_OK;
  }
  HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole, IMMDevice** device) override {
    if (device == nullptr) return E_POINTER;
    *device = nullptr;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    // The role is ignored, and any flow other than render falls to the capture default. A default
    // id that names no present endpoint ends in E_NOTFOUND.
    const std::u16string& id = flow == eRender ? audio.defaultRender : audio.defaultCapture;
    const AudioEndpoint* endpoint = audio.FindLocked(id);
    if (endpoint == nullptr || endpoint->removed) return E_NOTFOUND;
    *device = new Device(id);
    return S_OK;
  }
  HRESULT GetDevice(LPCWSTR id, IMMDevice** device) override {
    if (device == nullptr || id == nullptr) return E_POINTER;
    *device = nullptr;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    const AudioEndpoint* endpoint = audio.FindLocked(id);
    if (endpoint == nullptr || endpoint->removed) return E_NOTFOUND;
    *device = new Device(id);
    return S_OK;
  }
  HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) override {
    if (client == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    // Adopt takes over a reference without adding one, so the list's own has to be added first.
    // Registering a client twice makes two entries, and each unregistering removes one.
    client->AddRef();
    audio.listeners.push_back(ComPtr<IMMNotificationClient>::Adopt(client));
    return S_OK;
  }
  HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override {
    if (client == nullptr) return E_POINTER;
    DeskAudio& audio = DeskAudio::Current();
    std::lock_guard lock(audio.mu);
    const auto found = std::find_if(audio.listeners.begin(), audio.listeners.end(),
                                    [&](const auto& listener) { return listener.get() == client; });
    if (found == audio.listeners.end()) return E_NOTFOUND;
    audio.listeners.erase(found);
    return S_OK;
  }
};

}  // namespace

DeskAudio& DeskAudio::Current() {
  const Desktop* desk = &Desktop::Current();
  std::lock_guard lock(audioMu);
  // Created at the first request of a desk. The map holds it by pointer, so the returned reference
  // stays good while other desks are added.
  auto& slot = audios[desk];
  if (!slot) slot = std::make_unique<DeskAudio>();
  return *slot;
}

// The pointer leads into the vector: use it only while `mu` is held and before endpoints are added
// or erased. Removed endpoints are found as well, so callers check `removed` themselves.
AudioEndpoint* DeskAudio::FindLocked(const std::u16string& id) {
  const auto found = std::find_if(endpoints.begin(), endpoints.end(), [&](const auto& e) { return e.id == id; });
  return found == endpoints.end() ? nullptr : &*found;
}

bool DeskAudio::AnyActiveSessionLocked(const std::u16string& endpoint) {
  return AnyActiveSessionLocked([&](const AudioSession& session) { return session.endpoint == endpoint; });
}

bool DeskAudio::AnyActiveSessionLocked(const std::function<bool(const AudioSession&)>& which) {
  // Without this, a session whose sound has run out would still count as playing and loopback
  // would go on delivering packets.
  ExpireSoundsLocked();
  return std::any_of(sessions.begin(), sessions.end(), [&](const auto& session) {
    return which(session) && session.state == AudioSessionStateActive;
  });
}

IUnknown* NewProcessLoopbackClient(u32 processRoot) {
  // The id is only a placeholder: `processRoot` has to be nonzero, since 0 would make this an
  // ordinary endpoint client.
  return static_cast<IAudioClient*>(new AudioClient(u"", processRoot));
}

namespace {

// Drops the pieces wholly before `position`, which every reader has taken.
void ForgetHeardBefore(HeardStream& stream, std::int64_t position) {
  // Pieces go whole or not at all. With start 0, pieces of 160 and 320 samples and position 200,
  // the first goes and start becomes 160; the second ends at 480 and stays.
  while (!stream.pieces.empty() &&
         stream.start + static_cast<std::int64_t>(stream.pieces.front().samples.size()) <= position) {
    stream.start += static_cast<std::int64_t>(stream.pieces.front().samples.size());
    stream.pieces.pop_front();
  }
}

// With no readers this answers the largest integer, which would discard the entire queue, so
// callers make sure that at least one reader is left.
std::int64_t SlowestReader(const HeardStream& stream) {
  std::int64_t slowest = std::numeric_limits<std::int64_t>::max();
  for (const auto& [reader, position] : stream.readers) slowest = std::min(slowest, position);
  return slowest;
}

}  // namespace

std::uint64_t DeskAudio::OpenHeardLocked(const std::u16string& endpoint) {
  static std::atomic<std::uint64_t> lastReader{0};
  // Numbers are shared by all desks and start at 1, so none is given twice.
  const std::uint64_t reader = ++lastReader;
  HeardStream& stream = heard[endpoint];
  std::int64_t from = stream.start;
  // Joins at the furthest reader, so a newcomer does not hear what another client has already
  // taken. With others at 160 and 480 it starts at 480.
  for (const auto& [other, position] : stream.readers) from = std::max(from, position);
  stream.readers[reader] = from;
  return reader;
}

void DeskAudio::CloseHeardLocked(const std::u16string& endpoint, std::uint64_t reader) {
  const auto found = heard.find(endpoint);
  if (found == heard.end()) return;
  HeardStream& stream = found->second;
  const auto own = stream.readers.find(reader);
  if (own == stream.readers.end()) return;
  const std::int64_t reached = own->second;
  stream.readers.erase(own);
  // What nobody has heard yet waits for the next client.
  ForgetHeardBefore(stream, stream.readers.empty() ? reached : SlowestReader(stream));
}

std::vector<float> DeskAudio::TakeHeardLocked(const std::u16string& endpoint, std::uint64_t reader, std::size_t frames,
                                              bool& silentFlag) {
  std::vector<float> packet;
  packet.reserve(frames);
  HeardStream& stream = heard[endpoint];
  std::int64_t& position = stream.readers[reader];
  silentFlag = false;
  std::int64_t pieceStart = stream.start;
  // Fills the packet across piece borders. With pieces of 100 and 200 samples and a reader at 40,
  // a packet of 160 takes 60 from the first and 100 from the second, leaving the reader at 200.
  for (const SignalPiece& piece : stream.pieces) {
    const std::int64_t pieceEnd = pieceStart + static_cast<std::int64_t>(piece.samples.size());
    if (position < pieceEnd) {
      // The first piece that contributes decides the flag for the whole packet, even if later
      // samples come from a piece marked otherwise.
      if (packet.empty()) silentFlag = piece.silentFlag;
      const std::size_t offset = static_cast<std::size_t>(std::max<std::int64_t>(position - pieceStart, 0));
      const std::size_t take = std::min(frames - packet.size(), piece.samples.size() - offset);
      const auto from = piece.samples.begin() + static_cast<std::ptrdiff_t>(offset);
      packet.insert(packet.end(), from, from + static_cast<std::ptrdiff_t>(take));
      position = pieceStart + static_cast<std::int64_t>(offset + take);
      if (packet.size() == frames) break;
    }
    pieceStart = pieceEnd;
  }
  // Padding does not move the reader, so samples queued later are still heard from their
  // beginning.
  packet.resize(frames, 0.0f);
  if (silentFlag) std::fill(packet.begin(), packet.end(), 0.0f);
  ForgetHeardBefore(stream, SlowestReader(stream));
  return packet;
}

std::vector<float> DeskAudio::MixLocked(const std::u16string& endpoint, std::int64_t fromFrame, std::size_t frames) {
  return MixSessionsLocked([&](const AudioSession& session) { return session.endpoint == endpoint; }, fromFrame, frames);
}

std::vector<float> DeskAudio::MixSessionsLocked(const std::function<bool(const AudioSession&)>& which,
                                                std::int64_t fromFrame, std::size_t frames) {
  std::vector<float> mix(frames, 0.0f);
  for (const AudioSession& session : sessions) {
    if (!which(session) || session.state != AudioSessionStateActive) continue;
    const AudioEndpoint* endpoint = FindLocked(session.endpoint);
    // Volumes multiply: a session at 0.5 on an endpoint at 0.5 plays at 0.25. A session whose
    // endpoint is unknown contributes silence.
    const float gain = session.volume * (endpoint == nullptr ? 0.0f : endpoint->volume);
    for (std::size_t i = 0; i < frames; ++i) {
      // Index into the session's sound; frames outside it add nothing. For a sound from frame
      // 16000 and a packet from 15920, the first 80 frames get nothing from it and the 81st its
      // first sample. Sums are not clamped.
      const std::int64_t at = fromFrame + static_cast<std::int64_t>(i) - session.soundFrom;
      if (at >= 0 && at < static_cast<std::int64_t>(session.sound.size())) mix[i] += gain * session.sound[at];
    }
  }
  return mix;
}

void DeskAudio::ExpireSoundsLocked() {
  const std::int64_t now = Desktop::Current().clock.Now() * kFramesPerMs;
  for (AudioSession& session : sessions) {
    // A sound of 1600 samples from frame 8000 is over at frame 9600, that is at tick 600. A
    // session without sound data has no end and keeps its state.
    if (!session.sound.empty() && now >= session.soundFrom + static_cast<std::int64_t>(session.sound.size())) {
      session.state = AudioSessionStateInactive;
    }
  }
}

// Returns once every listener has been called. The list is copied under the lock and the calls run
// without it, so a listener may use the enumerator or unregister itself; the copies keep the
// listeners alive. Callers must not hold `mu`.
void DeskAudio::Notify(std::function<void(IMMNotificationClient&)> call) {
  std::vector<ComPtr<IMMNotificationClient>> targets;
  {
    std::lock_guard lock(mu);
    targets = listeners;
  }
  // Capturing by reference works because the join keeps this frame alive until the thread has
  // ended.
  std::thread([&] {
    for (const auto& target : targets) call(*target.get());
  }).join();
}

void DeskAudio::Complete(std::function<void()> completion) {
  // A mutex apart from `mu`, so completions can be queued by a caller that holds the audio lock.
  std::lock_guard lock(completionsMu_);
  completions_.emplace_back(std::move(completion));
}

DeskAudio::~DeskAudio() {
  std::lock_guard lock(completionsMu_);
  // Destroying a thread that is still joinable ends the program, so each must be joined before the
  // vector goes. This also keeps the audio's members alive while completions run.
  for (std::thread& completion : completions_) completion.join();
}

IUnknown* NewDeviceEnumerator() { return static_cast<IMMDeviceEnumerator*>(new DeviceEnumerator); }

}  // namespace desk
