#pragma once

#include "Windows/Win32/Win32Types.h"

namespace desk {

class Desktop;
struct Window;

// What a fake application does with a key that reached it (desk lock held): Ctrl+C copies the
// focused field's selection, or, in a console, interrupts the running command.
void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, bool down);

}  // namespace desk
