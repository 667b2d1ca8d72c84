#pragma once

#include "Windows/Win32/CoreAudio.h"

// An audio client capturing the sound of one process and of the processes it started.
namespace ProcessLoopback {

// Waits at most 5 s for the system's answer. Throws SystemFailureException: Refused when the
// request or its answer fails, Busy on time-out, NotPermitted (AudioCapture) when access is denied.
ComPtr<IAudioClient> Activate(DWORD processId);

}  // namespace ProcessLoopback
