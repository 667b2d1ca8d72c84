#pragma once

#include "Windows/Win32/Com.h"

// The speech output interface the speaker calls, with only the methods it uses.

inline constexpr CLSID CLSID_SpVoice{0x96749377, 0x3391, 0x11d2, {0x9e, 0xe3, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};

inline constexpr DWORD SPF_ASYNC = 1;
inline constexpr DWORD SPF_PURGEBEFORESPEAK = 2;
inline constexpr DWORD SPF_IS_XML = 8;
inline constexpr DWORD SPRS_DONE = 1;
inline constexpr DWORD SPRS_IS_SPEAKING = 2;

struct SPVOICESTATUS {
  ULONG ulCurrentStream = 0;
  ULONG ulLastStreamQueued = 0;
  HRESULT hrLastResult = 0;
  DWORD dwRunningState = 0;
  ULONG ulInputWordPos = 0, ulInputWordLen = 0, ulInputSentPos = 0, ulInputSentLen = 0;
  LONG lBookmarkId = 0;
  WCHAR PhonemeId = 0;
  std::int32_t VisemeId = 0;
  DWORD dwReserved1 = 0, dwReserved2 = 0;
};

struct ISpVoice : IUnknown {
  static constexpr IID Iid{0x6c44df74, 0x72b9, 0x4992, {0xa1, 0xec, 0xef, 0x99, 0x6e, 0x04, 0x22, 0xd4}};
  virtual HRESULT Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) = 0;
  virtual HRESULT GetStatus(SPVOICESTATUS* status, LPWSTR* bookmark) = 0;
};
