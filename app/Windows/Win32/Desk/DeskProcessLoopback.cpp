/*
 * Serves process loopback activation and the Windows version it depends on. The request is checked
 * on the calling thread, and a malformed one fails there without an operation; a valid one gets an
 * operation that already holds its result, which a completion task hands to the handler after the
 * configured delay. The build number lives in the shell state under the desk lock, the other
 * settings in the audio state under its own lock.
 */
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "Windows/Win32/ComObject.h"
#include "Windows/Win32/Desk/DeskAudio.h"
#include "Windows/Win32/Desk/DeskBackend.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"

// Process loopback: an activation by the virtual device path answers at once with an operation
// and completes it on a desk thread of its own, as Windows does. Older builds do not know the
// path; a consent that says "Deny" refuses the client.

namespace desk {

namespace {

// Result and client are fixed at construction and do not change, so they can be read from any
// thread without a lock.
class ActivationOperation final : public ComObject<IActivateAudioInterfaceAsyncOperation> {
 public:
  ActivationOperation(HRESULT result, IUnknown* client) : result_(result), client_(ComPtr<IUnknown>::Adopt(client)) {}
  HRESULT GetActivateResult(HRESULT* activateResult, IUnknown** activatedInterface) override {
    if (activateResult == nullptr || activatedInterface == nullptr) return E_POINTER;
    *activateResult = result_;
    *activatedInterface = nullptr;
    if (client_) {
      // Each caller gets a reference of its own, while the operation keeps the one it adopted.
      client_->AddRef();
      *activatedInterface = client_.get();
    }
    return S_OK;
  }

 private:
  HRESULT result_;
  ComPtr<IUnknown> client_;
};

}  // namespace

// Reports the same build number that ActivateAudioInterfaceAsync checks, so version and behaviour
// agree.
LONG DeskKernel32::RtlGetVersion(OSVERSIONINFOW* info) {
  if (info == nullptr) return static_cast<LONG>(0xC000000D);  // STATUS_INVALID_PARAMETER
  std::lock_guard lock(Desktop::Current().mu);
  *info = OSVERSIONINFOW{};
  info->dwMajorVersion = 10;
  info->dwBuildNumber = Desktop::Current().shell.windowsBuild;
  info->dwPlatformId = 2;
  return 0;
}

HRESULT DeskMmdevapi::ActivateAudioInterfaceAsync(LPCWSTR devicePath, const IID& interfaceId, PROPVARIANT* parameters,
                                                  IActivateAudioInterfaceCompletionHandler* handler,
                                                  IActivateAudioInterfaceAsyncOperation** operation) {
  if (devicePath == nullptr || handler == nullptr || operation == nullptr) return E_POINTER;
  *operation = nullptr;
  DWORD build = 0;
  {
    // The desk lock is released before the audio lock is taken; the two are not nested here.
    std::lock_guard lock(Desktop::Current().mu);
    build = Desktop::Current().shell.windowsBuild;
  }
  DeskAudio& audio = DeskAudio::Current();
  int delayMs = 0;
  bool denied = false;
  {
    std::lock_guard lock(audio.mu);
    if (build < audio.processLoopbackFromBuild) return E_NOTFOUND;
    delayMs = audio.loopbackActivationDelayMs;
    denied = audio.microphoneDenied;
  }
  if (std::u16string(devicePath) != VIRTUAL_AUDIO_DEVICE_PROCESS_LOOPBACK) return E_NOTFOUND;
  if (!(interfaceId == IAudioClient::Iid)) return E_NOINTERFACE;
  if (parameters == nullptr || parameters->vt != VT_BLOB || parameters->blobData == nullptr ||
      parameters->blobSize != sizeof(AUDIOCLIENT_ACTIVATION_PARAMS)) {
    return E_INVALIDARG;
  }
  AUDIOCLIENT_ACTIVATION_PARAMS asked;
  // Copied out because the blob is plain bytes with no promised alignment; its size was checked
  // above.
  std::memcpy(&asked, parameters->blobData, sizeof asked);
  if (asked.ActivationType != AUDIOCLIENT_ACTIVATION_TYPE_PROCESS_LOOPBACK) return E_INVALIDARG;
  // A refusal is not an error of this call: it returns S_OK, and the handler finds E_ACCESSDENIED
  // in the operation.
  auto* done = denied ? new ActivationOperation(E_ACCESSDENIED, nullptr)
                      : new ActivationOperation(S_OK, NewProcessLoopbackClient(asked.TargetProcessId));
  // Two references are needed, one for the caller and one for the completion task, as either may
  // finish first.
  done->AddRef();
  *operation = done;
  // Keeps the handler alive until its callback has returned, even if the caller lets go of it at
  // once.
  handler->AddRef();
  audio.Complete([handler, done, delayMs] {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    handler->ActivateCompleted(done);
    handler->Release();
    done->Release();
  });
  return S_OK;
}

void Driver::SetWindowsBuild(DWORD build) {
  std::lock_guard lock(Desk().mu);
  Desk().shell.windowsBuild = build;
}

void Driver::SetLoopbackActivationDelay(int ms) {
  DeskAudio& audio = DeskAudio::Current();
  std::lock_guard lock(audio.mu);
  audio.loopbackActivationDelayMs = ms;
}

}  // namespace desk
