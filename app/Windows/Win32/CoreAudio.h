#pragma once

#include "Windows/Win32/Com.h"
#include "Windows/Win32/OleAuto.h"
#include "Windows/Win32/Win32Constants.h"

// The Core Audio interfaces the audio classes call, with only the methods they use.

enum EDataFlow : std::int32_t { eRender = 0, eCapture = 1, eAll = 2 };
enum ERole : std::int32_t { eConsole = 0, eMultimedia = 1, eCommunications = 2 };
enum AudioSessionState : std::int32_t { AudioSessionStateInactive = 0, AudioSessionStateActive = 1, AudioSessionStateExpired = 2 };

inline constexpr DWORD DEVICE_STATE_ACTIVE = 0x1;
inline constexpr DWORD STGM_READ = 0;
inline constexpr DWORD AUDCLNT_SHAREMODE_SHARED = 0;
inline constexpr DWORD AUDCLNT_STREAMFLAGS_LOOPBACK = 0x00020000;
inline constexpr DWORD AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM = 0x80000000;
inline constexpr DWORD AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY = 0x08000000;
inline constexpr DWORD AUDCLNT_BUFFERFLAGS_SILENT = 0x2;
inline constexpr HRESULT E_NOTFOUND = static_cast<HRESULT>(0x80070490);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT AUDCLNT_E_NOT_INITIALIZED = static_cast<HRESULT>(0x88890001);
inline constexpr HRESULT AUDCLNT_E_ALREADY_INITIALIZED = static_cast<HRESULT>(0x88890002);
inline constexpr HRESULT AUDCLNT_E_DEVICE_INVALIDATED = static_cast<HRESULT>(0x88890004);
inline constexpr HRESULT AUDCLNT_E_NOT_STOPPED = static_cast<HRESULT>(0x88890005);
inline constexpr HRESULT AUDCLNT_E_UNSUPPORTED_FORMAT = static_cast<HRESULT>(0x88890008);
inline constexpr HRESULT AUDCLNT_E_BUFFER_ERROR = static_cast<HRESULT>(0x88890018);
inline constexpr HRESULT AUDCLNT_E_OUT_OF_ORDER = static_cast<HRESULT>(0x88890007);
inline constexpr VARTYPE VT_LPWSTR = 31;

inline constexpr CLSID CLSID_MMDeviceEnumerator{0xbcde0395, 0xe52f, 0x467c, {0x8e, 0x3d, 0xc4, 0x57, 0x92, 0x91, 0x69, 0x2e}};

struct PROPERTYKEY {
  GUID fmtid;
  DWORD pid;
};
inline constexpr GUID kDevicePropertiesFormat{0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}};
inline constexpr PROPERTYKEY PKEY_Device_FriendlyName{kDevicePropertiesFormat, 14};
inline constexpr PROPERTYKEY PKEY_Device_EnumeratorName{kDevicePropertiesFormat, 24};

// The subset of PROPVARIANT the property reads use: empty, or a wide text the callee allocated.
struct PROPVARIANT {
  VARTYPE vt = VT_EMPTY;
  LPWSTR pwszVal = nullptr;
  // A VT_BLOB value: its size and bytes, owned by the caller.
  ULONG blobSize = 0;
  BYTE* blobData = nullptr;
};

struct WAVEFORMATEX {
  std::uint16_t wFormatTag = 0;
  std::uint16_t nChannels = 0;
  std::uint32_t nSamplesPerSec = 0;
  std::uint32_t nAvgBytesPerSec = 0;
  std::uint16_t nBlockAlign = 0;
  std::uint16_t wBitsPerSample = 0;
  std::uint16_t cbSize = 0;
  bool operator==(const WAVEFORMATEX&) const = default;
};

struct IPropertyStore : IUnknown {
  static constexpr IID Iid{0x886d8eeb, 0x8cf2, 0x4446, {0x8d, 0x02, 0xcd, 0xba, 0x1d, 0xbd, 0xcf, 0x99}};
  virtual HRESULT GetValue(const PROPERTYKEY& key, PROPVARIANT* value) = 0;
};

struct IMMDevice : IUnknown {
  static constexpr IID Iid{0xd666063f, 0x1587, 0x4e43, {0x81, 0xf1, 0xb9, 0x48, 0xe8, 0x07, 0x36, 0x3e}};
  virtual HRESULT Activate(const IID& interfaceId, DWORD context, PROPVARIANT* parameters, void** object) = 0;
  virtual HRESULT OpenPropertyStore(DWORD access, IPropertyStore** store) = 0;
  virtual HRESULT GetId(LPWSTR* id) = 0;
};

struct IMMDeviceCollection : IUnknown {
  static constexpr IID Iid{0x0bd7a1be, 0x7a1a, 0x44db, {0x83, 0x97, 0xcc, 0x53, 0x92, 0x38, 0x7b, 0x5e}};
  virtual HRESULT GetCount(UINT* count) = 0;
  virtual HRESULT Item(UINT index, IMMDevice** device) = 0;
};

struct IMMNotificationClient : IUnknown {
  static constexpr IID Iid{0x7991eec9, 0x7e89, 0x4d85, {0x83, 0x90, 0x6c, 0x70, 0x3c, 0xec, 0x60, 0xc0}};
  virtual HRESULT OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) = 0;
  virtual HRESULT OnDeviceAdded(LPCWSTR deviceId) = 0;
  virtual HRESULT OnDeviceRemoved(LPCWSTR deviceId) = 0;
  virtual HRESULT OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR deviceId) = 0;
  virtual HRESULT OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY& key) = 0;
};

struct IMMDeviceEnumerator : IUnknown {
  static constexpr IID Iid{0xa95664d2, 0x9614, 0x4f35, {0xa7, 0x46, 0xde, 0x8d, 0xb6, 0x36, 0x17, 0xe6}};
  virtual HRESULT EnumAudioEndpoints(EDataFlow flow, DWORD stateMask, IMMDeviceCollection** devices) = 0;
  virtual HRESULT GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) = 0;
  virtual HRESULT GetDevice(LPCWSTR id, IMMDevice** device) = 0;
  virtual HRESULT RegisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
  virtual HRESULT UnregisterEndpointNotificationCallback(IMMNotificationClient* client) = 0;
};

struct IAudioClient : IUnknown {
  static constexpr IID Iid{0x1cb9ad4c, 0xdbfa, 0x4c32, {0xb1, 0x78, 0xc2, 0xf5, 0x68, 0xa7, 0x03, 0xb2}};
  virtual HRESULT Initialize(DWORD shareMode, DWORD streamFlags, std::int64_t bufferDuration, std::int64_t periodicity,
                             const WAVEFORMATEX* format, const GUID* sessionId) = 0;
  virtual HRESULT Start() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT GetService(const IID& interfaceId, void** service) = 0;
};

struct IAudioCaptureClient : IUnknown {
  static constexpr IID Iid{0xc8adbd64, 0xe71e, 0x48a0, {0xa4, 0xde, 0x18, 0x5c, 0x39, 0x5c, 0xd3, 0x17}};
  virtual HRESULT GetBuffer(BYTE** data, UINT* frames, DWORD* flags, std::uint64_t* devicePosition,
                            std::uint64_t* qpcPosition) = 0;
  virtual HRESULT ReleaseBuffer(UINT frames) = 0;
  virtual HRESULT GetNextPacketSize(UINT* frames) = 0;
};

struct ISimpleAudioVolume : IUnknown {
  static constexpr IID Iid{0x87ce5498, 0x68d6, 0x44e5, {0x92, 0x15, 0x6d, 0xa4, 0x7e, 0xf8, 0x83, 0xd8}};
  virtual HRESULT SetMasterVolume(float level, const GUID* eventContext) = 0;
  virtual HRESULT GetMasterVolume(float* level) = 0;
};

struct IAudioSessionControl2 : IUnknown {
  static constexpr IID Iid{0xbfb7ff88, 0x7239, 0x4fc9, {0x8f, 0xa2, 0x07, 0xc9, 0x50, 0xbe, 0x9c, 0x6d}};
  virtual HRESULT GetState(AudioSessionState* state) = 0;
  virtual HRESULT GetProcessId(DWORD* processId) = 0;
  // S_OK for the system-sounds session, S_FALSE (1) for any other.
  virtual HRESULT IsSystemSoundsSession() = 0;
};

struct IAudioSessionEnumerator : IUnknown {
  static constexpr IID Iid{0xe2f5bb11, 0x0570, 0x40ca, {0xac, 0xdd, 0x3a, 0xa0, 0x12, 0x77, 0xde, 0xe8}};
  virtual HRESULT GetCount(int* count) = 0;
  // The session's control; its ISimpleAudioVolume comes through QueryInterface.
  virtual HRESULT GetSession(int index, IAudioSessionControl2** session) = 0;
};

struct IAudioSessionManager2 : IUnknown {
  static constexpr IID Iid{0x77aa99a0, 0x1bd6, 0x484f, {0x8b, 0xc7, 0x2c, 0x65, 0x4c, 0x9a, 0x9b, 0x6f}};
  virtual HRESULT GetSessionEnumerator(IAudioSessionEnumerator** sessions) = 0;
};

struct IAudioEndpointVolume : IUnknown {
  static constexpr IID Iid{0x5cdf2c82, 0x841e, 0x4546, {0x97, 0x22, 0x0c, 0xf7, 0x40, 0x78, 0x22, 0x9a}};
  virtual HRESULT GetMasterVolumeLevelScalar(float* level) = 0;
};

// Capturing the sound of one process and its children (process loopback).
inline constexpr VARTYPE VT_BLOB = 65;
inline constexpr char16_t VIRTUAL_AUDIO_DEVICE_PROCESS_LOOPBACK[] = u"VAD\\Process_Loopback";
inline constexpr std::int32_t AUDIOCLIENT_ACTIVATION_TYPE_PROCESS_LOOPBACK = 1;
inline constexpr std::int32_t PROCESS_LOOPBACK_MODE_INCLUDE_TARGET_PROCESS_TREE = 0;

struct AUDIOCLIENT_ACTIVATION_PARAMS {
  std::int32_t ActivationType = 0;
  DWORD TargetProcessId = 0;
  std::int32_t ProcessLoopbackMode = 0;
};

struct IActivateAudioInterfaceAsyncOperation : IUnknown {
  static constexpr IID Iid{0x72a22d78, 0xcde4, 0x431d, {0xb8, 0xcc, 0x84, 0x3a, 0x71, 0x19, 0x9b, 0x6d}};
  virtual HRESULT GetActivateResult(HRESULT* activateResult, IUnknown** activatedInterface) = 0;
};

struct IActivateAudioInterfaceCompletionHandler : IUnknown {
  static constexpr IID Iid{0x41d949ab, 0x9862, 0x444a, {0x80, 0xf6, 0xc2, 0x61, 0x33, 0x4d, 0xa5, 0xeb}};
  virtual HRESULT ActivateCompleted(IActivateAudioInterfaceAsyncOperation* operation) = 0;
};

// mmdevapi: activation of audio interfaces by device path, completed on a system thread.
class Mmdevapi {
 public:
  virtual ~Mmdevapi() = default;
  virtual HRESULT ActivateAudioInterfaceAsync(LPCWSTR devicePath, const IID& interfaceId, PROPVARIANT* parameters,
                                              IActivateAudioInterfaceCompletionHandler* handler,
                                              IActivateAudioInterfaceAsyncOperation** operation) = 0;
};
