#pragma once

#include <functional>

#include "Windows/Win32/Win32Types.h"

class QWindow;

namespace desk {

// The program window the handle mirrors; none for any other handle.
QWindow* MirroredWindow(HWND window);

// Keys the desk delivers to a program window it mirrors: the toolkit's key event, sent to the
// window on its own thread, as Windows would hand the key to the window in front.
namespace MirrorKeys {

// The work that delivers the key (virtual key, down or up, MOD_* modifiers held, the character it
// types there, 0 for none) to the window the handle mirrors, if any. Run it outside the desk's lock.
std::function<void()> Delivery(HWND mirror, UINT vk, bool down, UINT modifiers, char16_t typed);

}  // namespace MirrorKeys

}  // namespace desk
