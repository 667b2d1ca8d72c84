#pragma once

#include "Windows/Win32/Com.h"

namespace desk {

// The speech voice (DeskSpeech.cpp) and the media engine's class factory (DeskPlayback.cpp), as
// CoCreateInstance hands them out; REGDB_E_CLASSNOTREG while the driver says they are missing.
HRESULT CreateVoice(const IID& interfaceId, void** object);
HRESULT CreateMediaEngineFactory(const IID& interfaceId, void** object);

}  // namespace desk
