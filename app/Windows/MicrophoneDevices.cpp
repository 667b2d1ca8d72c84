/*
 * Looks up a microphone's connection and volume through the Windows audio interfaces, and reports
 * changes among the audio devices to one action. Describe fills its answer step by step and
 * returns what it has when a step fails. The watch registers a reference-counted callback object
 * with the enumerator and keeps its own reference until Dispose.
 */
#include "Windows/MicrophoneDevices.h"

#include "Windows/ComFactory.h"
#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/NativeMethods.h"

MicrophoneInfo MicrophoneDevices::Describe(const QString& id, const QString& name) {
  // These defaults, not Bluetooth and no volume, stand for whatever the steps below cannot learn.
  MicrophoneInfo info{id, name, false, std::nullopt};
  try {
    const auto enumerator = ComFactory::Create<IMMDeviceEnumerator>(CLSID_MMDeviceEnumerator);
    IMMDevice* raw = nullptr;
    if (enumerator->GetDevice(reinterpret_cast<LPCWSTR>(id.utf16()), &raw) < 0 || raw == nullptr) return info;
    const auto device = ComPtr<IMMDevice>::Adopt(raw);
    IPropertyStore* store = nullptr;
    if (device->OpenPropertyStore(STGM_READ, &store) < 0 || store == nullptr) return info;
    const auto properties = ComPtr<IPropertyStore>::Adopt(store);
    PROPVARIANT value;
    // This property names the bus enumerator that found the device, which shows the connection
    // regardless of the device's display name.
    const HRESULT read = properties->GetValue(PKEY_Device_EnumeratorName, &value);
    if (read >= 0 && value.vt == VT_LPWSTR && value.pwszVal != nullptr) {
      info.IsBluetooth = IsBluetoothEnumerator(QString::fromUtf16(reinterpret_cast<const char16_t*>(value.pwszVal)));
    }
    // Frees the string held in `value`, so it has to follow the copy into a QString.
    NativeMethods::PropVariantClear(&value);
    if (read < 0) return info;
    void* volume = nullptr;
    // Activate returns a new reference as a plain void pointer; it is cast to the interface just
    // asked for and adopted, which releases it on return.
    if (device->Activate(IAudioEndpointVolume::Iid, CLSCTX_ALL, nullptr, &volume) < 0 || volume == nullptr) return info;
    const auto endpointVolume = ComPtr<IAudioEndpointVolume>::Adopt(static_cast<IAudioEndpointVolume*>(volume));
    float level = 0;
    // The level is a scalar from 0.0 to 1.0, not decibels.
    if (endpointVolume->GetMasterVolumeLevelScalar(&level) >= 0) info.Volume = level;
  } catch (const ComException&) {
    // What was learned so far is the answer.
  }
  return info;
}

bool MicrophoneDevices::IsBluetoothEnumerator(const QString& enumerator) {
  // The match is exact, case included; BTHHFENUM is the enumerator of the Bluetooth hands-free
  // profile.
  return enumerator == QStringLiteral("BTHENUM") || enumerator == QStringLiteral("BTHHFENUM");
}

// Every callback only calls the watch's action; the action is cleared before unregistering, so
// a notification already on its way does nothing.
class MicrophoneDeviceWatch::Notifications final : public ComObject<IMMNotificationClient> {
 public:
  explicit Notifications(std::function<void()> action) : action_(std::move(action)) {}
  HRESULT OnDeviceStateChanged(LPCWSTR, DWORD) override { return Changed(); }
  HRESULT OnDeviceAdded(LPCWSTR) override { return Changed(); }
  HRESULT OnDeviceRemoved(LPCWSTR) override { return Changed(); }
  HRESULT OnDefaultDeviceChanged(EDataFlow, ERole, LPCWSTR) override { return Changed(); }
  HRESULT OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY&) override { return Changed(); }

  void Clear() {
    std::lock_guard lock(mu_);
    action_ = nullptr;
  }

 private:
  HRESULT Changed() {
    // The action runs under the lock, so Clear waits for a call in progress, and no call starts
    // once it has returned. The action must therefore not call Dispose on its own watch, which
    // would need this same lock.
    std::lock_guard lock(mu_);
    if (action_) action_();
    return S_OK;
  }
  std::mutex mu_;
  std::function<void()> action_;
};

MicrophoneDeviceWatch::MicrophoneDeviceWatch(std::function<void()> onChange)
    : enumerator_(ComFactory::Create<IMMDeviceEnumerator>(CLSID_MMDeviceEnumerator)),
      notifications_(new Notifications(std::move(onChange))) {
  const HRESULT result = enumerator_->RegisterEndpointNotificationCallback(notifications_);
  if (result < 0) {
    // The destructor does not run after a throwing constructor, so the watch's own reference is
    // released here.
    notifications_->Release();
    notifications_ = nullptr;
    throw ComException(result, QStringLiteral("уведомления об устройствах звука не подключились"));
  }
}

MicrophoneDeviceWatch::~MicrophoneDeviceWatch() { Dispose(); }

void MicrophoneDeviceWatch::Dispose() {
  // Null marks a watch already disposed, so the destructor may follow an explicit Dispose without
  // releasing twice.
  if (notifications_ == nullptr) return;
  notifications_->Clear();
  enumerator_->UnregisterEndpointNotificationCallback(notifications_);
  // Comes after unregistering, which still needs a valid pointer.
  notifications_->Release();
  notifications_ = nullptr;
}
