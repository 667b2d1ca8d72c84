#pragma once

#include "Windows/Win32/Com.h"

// The Media Foundation interfaces and functions the audio classes call, with only the methods
// they use.

inline constexpr ULONG MF_VERSION = 0x20070;
inline constexpr DWORD MFSTARTUP_FULL = 0;
inline constexpr DWORD MF_SOURCE_READER_FIRST_AUDIO_STREAM = 0xFFFFFFFD;
inline constexpr DWORD MF_SOURCE_READERF_ENDOFSTREAM = 0x2;
inline constexpr HRESULT MF_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0xC00D36B4);
inline constexpr HRESULT MF_E_UNSUPPORTED_BYTESTREAM_TYPE = static_cast<HRESULT>(0xC00D36C4);
inline constexpr HRESULT MF_E_NOT_INITIALIZED = static_cast<HRESULT>(0xC00D36B6);
inline constexpr HRESULT MF_E_INVALIDREQUEST = static_cast<HRESULT>(0xC00D36B2);
inline constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002);
inline constexpr HRESULT HRESULT_ACCESS_DENIED = static_cast<HRESULT>(0x80070005);

// Media type attributes and formats.
inline constexpr GUID MF_MT_MAJOR_TYPE{0x48eba18e, 0xf8c9, 0x4687, {0xbf, 0x11, 0x0a, 0x74, 0xc9, 0xf9, 0x6a, 0x8f}};
inline constexpr GUID MF_MT_SUBTYPE{0xf7e34c9a, 0x42e8, 0x4714, {0xb7, 0x4b, 0xcb, 0x29, 0xd7, 0x2c, 0x35, 0xe5}};
inline constexpr GUID MF_MT_AUDIO_NUM_CHANNELS{0x37e48bf5, 0x645e, 0x4c5b, {0x89, 0xde, 0xad, 0xa9, 0xe2, 0x9b, 0x69, 0x6a}};
inline constexpr GUID MF_MT_AUDIO_SAMPLES_PER_SECOND{0x5faeeae7, 0x0290, 0x4c31, {0x9e, 0x8a, 0xc5, 0x34, 0xf6, 0x8d, 0x9d, 0xba}};
inline constexpr GUID MF_MT_AUDIO_BITS_PER_SAMPLE{0xf2deb57f, 0x40fa, 0x4764, {0xaa, 0x33, 0xed, 0x4f, 0x2d, 0x1f, 0xf6, 0x69}};
inline constexpr GUID MF_MT_AUDIO_AVG_BYTES_PER_SECOND{0x1aab75c8, 0xcfef, 0x451c, {0xab, 0x95, 0xac, 0x03, 0x4b, 0x8e, 0x17, 0x31}};
inline constexpr GUID MF_MT_AUDIO_BLOCK_ALIGNMENT{0x322de230, 0x9eeb, 0x43bd, {0xab, 0x7a, 0xff, 0x41, 0x22, 0x51, 0x54, 0x1d}};
inline constexpr GUID MFMediaType_Audio{0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
inline constexpr GUID MFAudioFormat_PCM{0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
inline constexpr GUID MFAudioFormat_AAC{0x00001610, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

struct IMFAttributes : IUnknown {
  static constexpr IID Iid{0x2cd2d921, 0xc447, 0x44a7, {0xa1, 0x3c, 0x4a, 0xda, 0xbf, 0xc2, 0x47, 0xe3}};
  virtual HRESULT SetGUID(const GUID& key, const GUID& value) = 0;
  virtual HRESULT SetUINT32(const GUID& key, UINT value) = 0;
  virtual HRESULT GetGUID(const GUID& key, GUID* value) = 0;
  virtual HRESULT GetUINT32(const GUID& key, UINT* value) = 0;
  virtual HRESULT SetUnknown(const GUID& key, IUnknown* value) = 0;
  virtual HRESULT GetUnknown(const GUID& key, const IID& interfaceId, void** value) = 0;
};

struct IMFMediaType : IMFAttributes {
  static constexpr IID Iid{0x44ae0fa8, 0xea31, 0x4109, {0x8d, 0x2e, 0x4c, 0xae, 0x49, 0x97, 0xc5, 0x55}};
};

struct IMFMediaBuffer : IUnknown {
  static constexpr IID Iid{0x045fa593, 0x8799, 0x42b8, {0xbc, 0x8d, 0x89, 0x68, 0xc6, 0x45, 0x35, 0x07}};
  virtual HRESULT Lock(BYTE** data, DWORD* maxLength, DWORD* currentLength) = 0;
  virtual HRESULT Unlock() = 0;
};

struct IMFSample : IUnknown {
  static constexpr IID Iid{0xc40a00f2, 0xb93a, 0x4d80, {0xae, 0x8c, 0x5a, 0x1c, 0x63, 0x4f, 0x58, 0xe4}};
  virtual HRESULT ConvertToContiguousBuffer(IMFMediaBuffer** buffer) = 0;
};

struct IMFSourceReader : IUnknown {
  static constexpr IID Iid{0x70ae66f2, 0xc809, 0x4e4f, {0x89, 0x15, 0xbd, 0xcb, 0x40, 0x6b, 0x79, 0x93}};
  virtual HRESULT SetCurrentMediaType(DWORD streamIndex, DWORD* reserved, IMFMediaType* mediaType) = 0;
  virtual HRESULT ReadSample(DWORD streamIndex, DWORD controlFlags, DWORD* actualStreamIndex, DWORD* streamFlags,
                             std::int64_t* timestamp, IMFSample** sample) = 0;
};

struct IMFSinkWriter : IUnknown {
  static constexpr IID Iid{0x3137f1cd, 0xfe5e, 0x4805, {0xa5, 0xd8, 0xfb, 0x47, 0x74, 0x48, 0xcb, 0x3d}};
  virtual HRESULT AddStream(IMFMediaType* targetType, DWORD* streamIndex) = 0;
  virtual HRESULT SetInputMediaType(DWORD streamIndex, IMFMediaType* inputType, IMFAttributes* encodingParameters) = 0;
  virtual HRESULT BeginWriting() = 0;
  virtual HRESULT WriteSample(DWORD streamIndex, IMFSample* sample) = 0;
  virtual HRESULT Finalize() = 0;
};

// mfplat and mfreadwrite.
class Mfplat {
 public:
  virtual ~Mfplat() = default;
  virtual HRESULT MFStartup(ULONG version, DWORD flags) = 0;
  virtual HRESULT MFShutdown() = 0;
  virtual HRESULT MFCreateMediaType(IMFMediaType** mediaType) = 0;
  virtual HRESULT MFCreateAttributes(IMFAttributes** attributes, UINT initialSize) = 0;
  virtual HRESULT MFCreateSourceReaderFromURL(LPCWSTR url, IMFAttributes* attributes, IMFSourceReader** reader) = 0;
  virtual HRESULT MFCreateSinkWriterFromURL(LPCWSTR url, void* byteStream, IMFAttributes* attributes,
                                            IMFSinkWriter** writer) = 0;
};

// The media engine: an audio player over a file address, reporting through a notification sink.
inline constexpr CLSID CLSID_MFMediaEngineClassFactory{0xb44392da, 0x499b, 0x446b, {0xa4, 0xcb, 0x00, 0x5f, 0xea, 0xd0, 0xe6, 0xd5}};
inline constexpr GUID MF_MEDIA_ENGINE_CALLBACK{0xc60381b8, 0x83a4, 0x41f8, {0xa3, 0xd0, 0xde, 0x05, 0x07, 0x68, 0x49, 0xa9}};
inline constexpr DWORD MF_MEDIA_ENGINE_AUDIOONLY = 0x1;
inline constexpr DWORD MF_MEDIA_ENGINE_EVENT_ERROR = 5;
inline constexpr DWORD MF_MEDIA_ENGINE_EVENT_CANPLAY = 14;
inline constexpr DWORD MF_MEDIA_ENGINE_ERR_SRC_NOT_SUPPORTED = 4;

struct IMFMediaEngineNotify : IUnknown {
  static constexpr IID Iid{0xfee7c112, 0xe776, 0x42b5, {0x9b, 0xbf, 0x00, 0x48, 0x52, 0x4e, 0x2b, 0xd5}};
  virtual HRESULT EventNotify(DWORD event, DWORD_PTR first, DWORD second) = 0;
};

struct IMFMediaEngine : IUnknown {
  static constexpr IID Iid{0x98a1b0bb, 0x03eb, 0x4935, {0xae, 0x7c, 0x93, 0xc1, 0xfa, 0x0e, 0x1c, 0x93}};
  virtual HRESULT SetSource(LPCWSTR url) = 0;
  virtual HRESULT Load() = 0;
  virtual double GetCurrentTime() = 0;
  virtual HRESULT SetCurrentTime(double seconds) = 0;
  virtual double GetDuration() = 0;
  virtual BOOL IsPaused() = 0;
  virtual BOOL IsEnded() = 0;
  virtual double GetPlaybackRate() = 0;
  virtual HRESULT SetPlaybackRate(double rate) = 0;
  virtual HRESULT Play() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Shutdown() = 0;
};

struct IMFMediaEngineClassFactory : IUnknown {
  static constexpr IID Iid{0x4d645ace, 0x26aa, 0x4688, {0x9b, 0xe1, 0xdf, 0x35, 0x16, 0x99, 0x0b, 0x93}};
  virtual HRESULT CreateInstance(DWORD flags, IMFAttributes* attributes, IMFMediaEngine** engine) = 0;
};
