#pragma once

#include <optional>

#include "Windows/Win32/Win32Types.h"

namespace desk {

class Desktop;
struct Window;

// What a fake application does with a key that reached it (desk lock held): Ctrl+C copies the
// focused field's selection, or, in a console, interrupts the running command.
void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, bool down);

// A fake classic Edit window answers the text messages about its text (its window text), one line
// of kCharWidth-pixel units; nothing for other messages and windows.
std::optional<LRESULT> AnswerTextMessageLocked(Desktop& desk, const Window& window, UINT message, WPARAM wParam,
                                               LPARAM lParam);

}  // namespace desk
