/*
 * Lists sound sources through the Windows audio endpoints and sessions, and turns a chosen one
 * into a WasapiCapture that is initialised but not started. Devices are opened by endpoint id, the
 * computer's sound as a loopback of the default output, and an application as a loopback of its
 * root process. The following variants open the source once, then hand FollowingCapture two
 * callbacks: one finds the id to use now, the other opens that id. Both go back to the live
 * listings, so they see devices and processes as they are at that moment. Failures surface as
 * SystemFailureException, and the shared state is the log callback under its mutex and the cached
 * loopback probe.
 */
#include "Windows/WasapiSourceListing.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <mutex>

#include "Foundation/CoreBridge/SpeechAndDictation.h"
#include "Foundation/OnboardingPractice.h"
#include "Windows/ComFactory.h"
#include "Windows/FollowingCapture.h"
#include "Windows/ProcessFamily.h"
#include "Windows/ProcessLoopback.h"
#include "Windows/Win32/NativeMethods.h"

namespace {

std::mutex logMu;
std::function<void(const QString&)> logLine;

void Log(const QString& line) {
  // The callback is copied under the lock and run outside it, so a slow log does not hold up other
  // threads and a callback may itself call SetLog without deadlocking.
  std::function<void(const QString&)> log;
  {
    std::lock_guard lock(logMu);
    log = logLine;
  }
  if (log) log(line);
}

// The unsigned cast keeps a failure code, which is negative, at eight digits: E_ACCESSDENIED reads
// 80070005.
QString HResultText(HRESULT code) { return QStringLiteral("%1").arg(static_cast<quint32>(code), 8, 16, QLatin1Char('0')).toUpper(); }

QString Seconds(const QElapsedTimer& clock) { return QString::number(clock.nsecsElapsed() / 1e9, 'f', 3); }

QString FromWide(LPCWSTR text) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(text)); }

ComPtr<IMMDeviceEnumerator> Enumerator() {
  // ComException is turned into the exception type the rest of this code throws, so callers handle
  // a missing audio system like other unavailable sources.
  try {
    return ComFactory::Create<IMMDeviceEnumerator>(CLSID_MMDeviceEnumerator);
  } catch (const ComException& failure) {
    throw SystemFailureException::NotAvailable(QStringLiteral("звуковой подсистемы нет: 0x") + HResultText(failure.HResult()));
  }
}

// COM hands out these pointers with a reference already counted for the caller. Adopting takes
// over that reference; adding another would leak the object.
template <class T>
ComPtr<T> Adopted(T* object) {
  return ComPtr<T>::Adopt(object);
}

// Empty means that the endpoint gave no id, and callers then treat it as absent. The text is
// copied before the buffer, which COM allocated, is freed.
QString IdOf(IMMDevice* device) {
  LPWSTR id = nullptr;
  if (device->GetId(&id) < 0 || id == nullptr) return QString();
  const QString text = FromWide(id);
  NativeMethods::CoTaskMemFree(id);
  return text;
}

// The endpoint's friendly name; its id when it has none or cannot tell.
QString FriendlyName(IMMDevice* device, const QString& id) {
  IPropertyStore* store = nullptr;
  if (device->OpenPropertyStore(STGM_READ, &store) < 0 || store == nullptr) return id;
  const auto owned = Adopted(store);
  PROPVARIANT value;
  QString name;
  if (owned->GetValue(PKEY_Device_FriendlyName, &value) >= 0 && value.vt == VT_LPWSTR && value.pwszVal != nullptr) {
    name = FromWide(value.pwszVal);
  }
  // Releases the string inside the value, so the name has to be copied out before this.
  NativeMethods::PropVariantClear(&value);
  return name.isEmpty() ? id : name;
}

// The code comes back through `result` so that callers can put it in their messages; they check
// both it and the pointer.
ComPtr<IMMDevice> DefaultEndpoint(IMMDeviceEnumerator* enumerator, EDataFlow flow, HRESULT& result) {
  IMMDevice* device = nullptr;
  result = enumerator->GetDefaultAudioEndpoint(flow, eConsole, &device);
  return Adopted(device);
}

ComPtr<IAudioClient> ActivateClient(IMMDevice* device, HRESULT& result) {
  void* client = nullptr;
  result = device->Activate(IAudioClient::Iid, CLSCTX_ALL, nullptr, &client);
  return Adopted(static_cast<IAudioClient*>(client));
}

// The buffer length is counted in units of 100 ns, so 10'000'000 asks for one second. That is how
// far the reader may fall behind before sound is lost. Refused access becomes a missing microphone
// permission, apart from other failures, which carry the label and the code.
void Initialize(IAudioClient* client, DWORD flags, const QString& label) {
  const WAVEFORMATEX format = AudioInterop::Mono16kFloat();
  const HRESULT result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, 10'000'000, 0, &format, nullptr);
  if (result == E_ACCESSDENIED) throw SystemFailureException::NotPermitted(SystemPermission::Microphone);
  if (result < 0) throw SystemFailureException::RefusedByWindows(label + QStringLiteral(": поток не настроился"), result);
}

// These let Windows convert between the device's own mix format and mono 16 kHz float. Without
// them a shared stream is refused when the two formats differ.
constexpr DWORD kConvertFlags = AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;

std::unique_ptr<WasapiCapture> OpenComputerSound(IMMDeviceEnumerator* enumerator, const QString& name) {
  HRESULT result = S_OK;
  const auto output = DefaultEndpoint(enumerator, eRender, result);
  if (result < 0 || !output) {
    throw SystemFailureException::NotAvailable(QStringLiteral("устройства вывода звука нет: 0x") + HResultText(result));
  }
  const auto client = ActivateClient(output.get(), result);
  if (result < 0 || !client) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("звук компьютера не открылся"), result);
  }
  Initialize(client.get(), kConvertFlags | AUDCLNT_STREAMFLAGS_LOOPBACK, QStringLiteral("звук компьютера"));
  // Loopback delivers no packets while nothing plays, so the capture is given a silence rate: a
  // gap of 250 ms is filled with 250 * 16000 / 1000 = 4000 zeros.
  return std::make_unique<WasapiCapture>(client, name, 16000);
}

std::unique_ptr<WasapiCapture> OpenDevice(const AudioSource::InputDevice& device) {
  // The clock is never restarted, so each logged time counts from the start of the opening; the
  // cost of one step is the difference between two lines.
  QElapsedTimer clock;
  clock.start();
  const auto enumerator = Enumerator();
  Log(QStringLiteral("wasapi: enumerator готов за %1 с").arg(Seconds(clock)));
  // This id is the program's own and names no Windows endpoint, so it has to be handled before
  // GetDevice.
  if (device.Id == WasapiSourceListing::kSystemOutputId) return OpenComputerSound(enumerator.get(), device.DeviceName);
  IMMDevice* raw = nullptr;
  const HRESULT found = enumerator->GetDevice(reinterpret_cast<LPCWSTR>(device.Id.utf16()), &raw);
  const auto endpoint = Adopted(raw);
  if (found < 0 || !endpoint) {
    throw SystemFailureException::NotAvailable(
        QStringLiteral("устройства «%1» больше нет: 0x%2").arg(device.DeviceName, HResultText(found)));
  }
  Log(QStringLiteral("wasapi: GetDevice за %1 с (от начала)").arg(Seconds(clock)));
  HRESULT result = S_OK;
  const auto client = ActivateClient(endpoint.get(), result);
  Log(QStringLiteral("wasapi: Activate за %1 с (от начала)").arg(Seconds(clock)));
  // Privacy settings can refuse the microphone as early as activation, so access is checked here
  // as well as in Initialize.
  if (result == E_ACCESSDENIED) throw SystemFailureException::NotPermitted(SystemPermission::Microphone);
  if (result < 0 || !client) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("микрофон «%1» не открылся").arg(device.DeviceName), result);
  }
  Initialize(client.get(), kConvertFlags, QStringLiteral("микрофон «%1»").arg(device.DeviceName));
  Log(QStringLiteral("wasapi: Initialize за %1 с (от начала)").arg(Seconds(clock)));
  // A rate of 0 turns off the filling with zeros: a microphone is expected to send packets in
  // silence too.
  return std::make_unique<WasapiCapture>(client, device.DeviceName, 0);
}

// Gives 0 when the version cannot be read. The number serves only the message; whether one
// application can be captured is decided by the probe in ProcessLoopbackWorks.
DWORD WindowsBuild() {
  OSVERSIONINFOW version;
  return NativeMethods::RtlGetVersion(&version) == 0 ? version.dwBuildNumber : 0;
}

QString NoProcessLoopback() {
  return QStringLiteral("эта Windows не умеет слушать отдельное приложение (сборка %1)").arg(WindowsBuild());
}

// The family roots of the application's processes that play now, in the listing's order.
std::vector<DWORD> PlayingRoots(const AudioSource::Application& application) {
  // Empty when the application has no active session, even if it is still running. Several roots
  // mean that separate process families share the same file name.
  std::vector<DWORD> roots;
  for (const auto& [file, id] : WasapiSourceListing::ActiveProcesses()) {
    if (file.compare(application.ExecutablePath, Qt::CaseInsensitive) == 0) roots.push_back(id);
  }
  return roots;
}

// There is no null check because a refused activation is reported by an exception, which
// ProcessLoopbackWorks relies on too.
std::unique_ptr<WasapiCapture> OpenProcess(DWORD root, const QString& name) {
  const auto client = ProcessLoopback::Activate(root);
  Initialize(client.get(), kConvertFlags | AUDCLNT_STREAMFLAGS_LOOPBACK, QStringLiteral("приложение «%1»").arg(name));
  return std::make_unique<WasapiCapture>(client, name, 16000);
}

std::unique_ptr<WasapiCapture> OpenApplication(const AudioSource::Application& application, const QString& name) {
  if (!WasapiSourceListing::ProcessLoopbackWorks()) throw SystemFailureException::NotAvailable(NoProcessLoopback());
  const std::vector<DWORD> roots = PlayingRoots(application);
  if (roots.empty()) throw SystemFailureException::NotAvailable(QStringLiteral("приложение «%1» больше не играет").arg(name));
  // With several families playing, the first in the listing's order is taken.
  return OpenProcess(roots.front(), name);
}

// No default endpoint and an endpoint without an id both give none; a missing audio system still
// throws, from Enumerator.
std::optional<QString> DefaultEndpointId(EDataFlow flow) {
  const auto enumerator = Enumerator();
  HRESULT result = S_OK;
  const auto endpoint = DefaultEndpoint(enumerator.get(), flow, result);
  if (result < 0 || !endpoint) return std::nullopt;
  const QString id = IdOf(endpoint.get());
  return id.isEmpty() ? std::nullopt : std::optional(id);
}

// The microphone as it is listed now; none when it is not plugged in.
std::optional<AudioSource::InputDevice> PresentMicrophone(const QString& id) {
  // Lists the devices anew on each call, so the answer reflects what is plugged in now, and the
  // name is the current one.
  for (const AudioSource& source : WasapiSourceListing::InputDevices()) {
    if (source.AsInputDevice() != nullptr && source.AsInputDevice()->Id == id) return *source.AsInputDevice();
  }
  return std::nullopt;
}

std::unique_ptr<SampleCapture> FollowMicrophone(const AudioSource::InputDevice& device) {
  // Opened before anything is wrapped, so a failure of the first opening goes straight to the
  // caller.
  auto opened = OpenDevice(device);
  // The same microphone while it is plugged in; otherwise the one the system now hears by default.
  FollowingCapture::Locate locate = [original = device.Id](const QString&) -> std::optional<QString> {
    if (PresentMicrophone(original)) return original;
    return DefaultEndpointId(eCapture);
  };
  FollowingCapture::OpenAt open = [](const QString& id) -> std::unique_ptr<SampleCapture> {
    const std::optional<AudioSource::InputDevice> present = PresentMicrophone(id);
    // A device that is not in the listing is still tried, with its id standing in for the name.
    return OpenDevice(present ? *present : AudioSource::InputDevice{id, id});
  };
  return std::make_unique<FollowingCapture>(device.DeviceName, device.Id, std::move(opened), std::move(locate),
                                            std::move(open));
}

std::unique_ptr<SampleCapture> FollowComputerSound(const AudioSource::InputDevice& device) {
  // Read before the opening: if the default output changes in between, the next locate gives an id
  // different from this one, and the change can be noticed.
  const std::optional<QString> output = DefaultEndpointId(eRender);
  auto opened = OpenDevice(device);
  FollowingCapture::Locate locate = [](const QString&) { return DefaultEndpointId(eRender); };
  // The id is not needed here, since OpenDevice looks up the default output afresh for the
  // computer's sound. The device is captured by value because the callback outlives this call.
  FollowingCapture::OpenAt open = [device](const QString&) -> std::unique_ptr<SampleCapture> {
    return OpenDevice(device);
  };
  return std::make_unique<FollowingCapture>(device.DeviceName, output.value_or(QString()), std::move(opened),
                                            std::move(locate), std::move(open));
}

std::unique_ptr<SampleCapture> FollowApplication(const AudioSource::Application& application, const QString& name) {
  if (!WasapiSourceListing::ProcessLoopbackWorks()) throw SystemFailureException::NotAvailable(NoProcessLoopback());
  const std::vector<DWORD> roots = PlayingRoots(application);
  if (roots.empty()) throw SystemFailureException::NotAvailable(QStringLiteral("приложение «%1» больше не играет").arg(name));
  auto opened = OpenProcess(roots.front(), name);
  // The process heard so far while it plays; another process of the application that plays once
  // it does not (the application restarted, the call rejoined).
  FollowingCapture::Locate locate = [application](const QString& current) -> std::optional<QString> {
    const std::vector<DWORD> playing = PlayingRoots(application);
    if (playing.empty()) return std::nullopt;
    if (std::find(playing.begin(), playing.end(), current.toULong()) != playing.end()) return current;
    return QString::number(playing.front());
  };
  // Only the process id changes on reopening; the name shown to the user stays the one first
  // given.
  FollowingCapture::OpenAt open = [name](const QString& root) -> std::unique_ptr<SampleCapture> {
    return OpenProcess(static_cast<DWORD>(root.toULong()), name);
  };
  return std::make_unique<FollowingCapture>(name, QString::number(roots.front()), std::move(opened), std::move(locate),
                                            std::move(open));
}

}  // namespace

// An empty function switches logging off. A line being written at that moment may still reach the
// former callback, because Log works on its own copy.
void WasapiSourceListing::SetLog(std::function<void(const QString&)> log) {
  std::lock_guard lock(logMu);
  logLine = std::move(log);
}

std::vector<AudioSource> WasapiSourceListing::InputDevices() {
  const auto enumerator = Enumerator();
  std::vector<AudioSource> sources;
  HRESULT result = S_OK;
  // A missing default output only leaves this entry out, so a computer with microphones but no
  // speakers can still list them; a failed listing of microphones below throws.
  if (const auto output = DefaultEndpoint(enumerator.get(), eRender, result); result >= 0 && output) {
    const QString id = IdOf(output.get());
    if (!id.isEmpty()) {
      sources.push_back(AudioSource::InputDevice{
          kSystemOutputId, QStringLiteral("Звук этого компьютера (%1)").arg(FriendlyName(output.get(), id))});
    }
  }
  IMMDeviceCollection* raw = nullptr;
  result = enumerator->EnumAudioEndpoints(eCapture, DEVICE_STATE_ACTIVE, &raw);
  const auto devices = Adopted(raw);
  if (result < 0 || !devices) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("не перечислились устройства записи"), result);
  }
  UINT count = 0;
  devices->GetCount(&count);
  for (UINT index = 0; index < count; ++index) {
    IMMDevice* device = nullptr;
    // A device can vanish between the count and this call, so a failed item is skipped and the
    // others are still listed.
    if (devices->Item(index, &device) < 0 || device == nullptr) continue;
    const auto owned = Adopted(device);
    const QString id = IdOf(device);
    if (id.isEmpty()) continue;
    sources.push_back(AudioSource::InputDevice{id, FriendlyName(device, id)});
  }
  return CoreBridge::OrderAudioSources(sources, false);
}

std::optional<AudioSource> WasapiSourceListing::DefaultMicrophone() {
  try {
    const auto enumerator = Enumerator();
    HRESULT result = S_OK;
    const auto microphone = DefaultEndpoint(enumerator.get(), eCapture, result);
    if (result < 0 || !microphone) return std::nullopt;
    const QString id = IdOf(microphone.get());
    // The source is taken from the listing, not built from the endpoint, so it has the same id and
    // name as the entry the user sees there.
    for (const auto& source : InputDevices()) {
      if (source.AsInputDevice() != nullptr && source.AsInputDevice()->Id == id) return source;
    }
  } catch (const std::exception&) {
    // No default microphone to offer.
  }
  return std::nullopt;
}

std::unique_ptr<WasapiCapture> WasapiSourceListing::Open(const AudioSource& source) {
  if (const auto* device = source.AsInputDevice()) return OpenDevice(*device);
  if (const auto* application = source.AsApplication()) return OpenApplication(*application, source.Name());
  throw SystemFailureException::NotAvailable(QStringLiteral("источник «%1» неизвестного вида").arg(source.Name()));
}

std::unique_ptr<SampleCapture> WasapiSourceListing::OpenFollowing(const AudioSource& source) {
  if (const auto* device = source.AsInputDevice()) {
    return device->Id == kSystemOutputId ? FollowComputerSound(*device) : FollowMicrophone(*device);
  }
  if (const auto* application = source.AsApplication()) return FollowApplication(*application, source.Name());
  throw SystemFailureException::NotAvailable(QStringLiteral("источник «%1» неизвестного вида").arg(source.Name()));
}

std::vector<std::pair<QString, DWORD>> WasapiSourceListing::ActiveProcesses(EDataFlow flow) {
  const auto enumerator = Enumerator();
  const DWORD own = NativeMethods::GetCurrentProcessId();
  const bool practice = OnboardingPractice::IsActive();
  std::vector<std::pair<QString, DWORD>> families;
  IMMDeviceCollection* raw = nullptr;
  // A failed enumeration gives an empty list, unlike in InputDevices, where it throws. Callers
  // then see it as nothing playing.
  if (enumerator->EnumAudioEndpoints(flow, DEVICE_STATE_ACTIVE, &raw) < 0 || raw == nullptr) return families;
  const auto outputs = Adopted(raw);
  UINT count = 0;
  outputs->GetCount(&count);
  for (UINT index = 0; index < count; ++index) {
    IMMDevice* device = nullptr;
    if (outputs->Item(index, &device) < 0 || device == nullptr) continue;
    const auto output = Adopted(device);
    void* manager = nullptr;
    // A device that does not give up its sessions is passed over, so that it does not hide the
    // applications on the other devices.
    if (output->Activate(IAudioSessionManager2::Iid, CLSCTX_ALL, nullptr, &manager) < 0 || manager == nullptr) continue;
    const auto sessionManager = Adopted(static_cast<IAudioSessionManager2*>(manager));
    IAudioSessionEnumerator* list = nullptr;
    if (sessionManager->GetSessionEnumerator(&list) < 0 || list == nullptr) continue;
    const auto sessions = Adopted(list);
    int sessionCount = 0;
    sessions->GetCount(&sessionCount);
    for (int at = 0; at < sessionCount; ++at) {
      IAudioSessionControl2* control = nullptr;
      if (sessions->GetSession(at, &control) < 0 || control == nullptr) continue;
      const auto session = Adopted(control);
      AudioSessionState state = AudioSessionStateInactive;
      DWORD pid = 0;
      // IsSystemSoundsSession answers S_FALSE for an ordinary session, which is a success code as
      // well, so the comparison must be with S_OK itself. The remaining tests drop sessions that
      // are open but not active and those whose process is unknown.
      if (session->GetState(&state) < 0 || state != AudioSessionStateActive || session->IsSystemSoundsSession() == S_OK ||
          session->GetProcessId(&pid) < 0) {
        continue;
      }
      // Skips the program's own sessions before the cost of a family lookup. The check is repeated
      // on the root below, since a child process has another id but belongs to the same family.
      if (pid == 0 || (pid == own && !practice)) continue;
      const auto [name, root] = ProcessFamily::Root(pid);
      if (name.isEmpty() || (root == own && !practice)) continue;
      // A later session of the same family gives its name.
      const auto known = std::find_if(families.begin(), families.end(), [&](const auto& f) { return f.second == root; });
      if (known != families.end()) known->first = name;
      else families.emplace_back(name, root);
    }
  }
  return families;
}

bool WasapiSourceListing::ProcessLoopbackWorks() {
  // A static local is initialised once, even with several threads calling. A failed probe is
  // therefore remembered until the program restarts.
  static const bool works = [] {
    try {
      // The program's own process is used because it surely exists, so the probe does not depend
      // on another application playing.
      const auto probe = ProcessLoopback::Activate(NativeMethods::GetCurrentProcessId());
      probe->Stop();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }();
  return works;
}

std::vector<AudioSource> WasapiSourceListing::Applications() {
  // Checked before listing, so that the user is not offered applications that could not be opened.
  if (!ProcessLoopbackWorks()) {
    throw SystemFailureException::NotAvailable(
        NoProcessLoopback() + QStringLiteral("; слушать можно звук всего компьютера — он в списке устройств входа"));
  }
  std::vector<AudioSource> applications;
  for (const auto& [file, root] : ActiveProcesses()) {
    applications.push_back(AudioSource::Application{file, PrettyName(file)});
  }
  return CoreBridge::OrderAudioSources(applications, true);
}

QString WasapiSourceListing::PrettyName(const QString& fileName) {
  // The four characters of the ending are cut off: "Player.EXE" gives "Player", while
  // "tool.exe.bak" stays whole.
  return fileName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}
