#pragma once

#include <optional>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// Deletes a bitmap of the desk's device contexts: false while a context holds it selected; none
// for a handle that is no such bitmap.
std::optional<BOOL> DeleteBitmap(HBITMAP bitmap);

}  // namespace desk
