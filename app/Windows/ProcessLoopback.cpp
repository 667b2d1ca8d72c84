#include "Windows/ProcessLoopback.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Foundation/SystemFailureException.h"
#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/NativeMethods.h"

namespace ProcessLoopback {

namespace {

constexpr std::chrono::seconds kWait{5};

// Only tells that the activation completed; it arrives on a system thread.
class CompletionHandler final : public ComObject<IActivateAudioInterfaceCompletionHandler> {
 public:
  HRESULT ActivateCompleted(IActivateAudioInterfaceAsyncOperation*) override {
    {
      std::lock_guard lock(mu_);
      done_ = true;
    }
    signal_.notify_all();
    return S_OK;
  }
  bool Wait() {
    std::unique_lock lock(mu_);
    return signal_.wait_for(lock, kWait, [&] { return done_; });
  }

 private:
  std::mutex mu_;
  std::condition_variable signal_;
  bool done_ = false;
};

}  // namespace

ComPtr<IAudioClient> Activate(DWORD processId) {
  AUDIOCLIENT_ACTIVATION_PARAMS parameters;
  parameters.ActivationType = AUDIOCLIENT_ACTIVATION_TYPE_PROCESS_LOOPBACK;
  parameters.TargetProcessId = processId;
  parameters.ProcessLoopbackMode = PROCESS_LOOPBACK_MODE_INCLUDE_TARGET_PROCESS_TREE;
  PROPVARIANT value;
  value.vt = VT_BLOB;
  value.blobSize = sizeof parameters;
  value.blobData = reinterpret_cast<BYTE*>(&parameters);
  const auto handler = ComPtr<CompletionHandler>::Adopt(new CompletionHandler);
  IActivateAudioInterfaceAsyncOperation* raw = nullptr;
  const HRESULT asked = NativeMethods::ActivateAudioInterfaceAsync(VIRTUAL_AUDIO_DEVICE_PROCESS_LOOPBACK,
                                                                   IAudioClient::Iid, &value, handler.get(), &raw);
  const auto operation = ComPtr<IActivateAudioInterfaceAsyncOperation>::Adopt(raw);
  const QString process = QString::number(processId);
  if (asked < 0 || !operation) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("звук процесса ") + process +
                                                       QStringLiteral(" не запросился"),
                                                   asked);
  }
  if (!handler->Wait()) {
    throw SystemFailureException::Busy(QStringLiteral("система не ответила про звук процесса %1 за %2 с")
                                           .arg(process)
                                           .arg(kWait.count()));
  }
  HRESULT result = S_OK;
  IUnknown* activated = nullptr;
  const HRESULT read = operation->GetActivateResult(&result, &activated);
  if (read < 0) throw SystemFailureException::RefusedByWindows(QStringLiteral("ответ активации не прочитался"), read);
  const auto client = ComPtr<IUnknown>::Adopt(activated);
  if (result >= 0 && client) {
    void* audio = nullptr;
    if (client->QueryInterface(IAudioClient::Iid, &audio) >= 0 && audio != nullptr) {
      return ComPtr<IAudioClient>::Adopt(static_cast<IAudioClient*>(audio));
    }
  }
  if (result == E_ACCESSDENIED) throw SystemFailureException::NotPermitted(SystemPermission::AudioCapture);
  throw SystemFailureException::RefusedByWindows(QStringLiteral("звук процесса ") + process +
                                                     QStringLiteral(" не отдали"),
                                                 result);
}

}  // namespace ProcessLoopback
