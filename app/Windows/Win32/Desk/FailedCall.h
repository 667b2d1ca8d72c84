#pragma once

#include "Windows/Win32/Win32Backend.h"

namespace desk {

// A call of the desk that fails as Windows' own calls do: the code goes to the caller thread's
// last error and the answer is FALSE.
inline BOOL FailedCall(DWORD code) {
  Win32Backend::SetLastError(code);
  return 0;
}

}  // namespace desk
