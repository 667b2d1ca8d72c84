#pragma once

#include <optional>

#include "Windows/Win32/Win32Types.h"

namespace desk {

class Desktop;
struct Window;

struct UiaNode;

// What a fake application does with a key that reached it (desk lock held): Ctrl+C copies the
// focused field's selection, or, in a console, interrupts the running command; Ctrl+V pastes the
// clipboard's text by the field's paste rule; a VK_PACKET key types its UTF-16 unit (`unit`),
// Enter a line break and Backspace erases; any other key without Control or Alt types what it
// types on the thread's layout with Shift and Caps Lock (`unit` is then its scan code). A hung application handles nothing; a read-only field takes no text.
void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, WORD unit, bool down);

// Shows the field's late pastes that are due by now (desk lock held).
void ShowDuePastesLocked(Desktop& desk, UiaNode& field);

// A fake classic Edit window answers the text messages about its text (its window text), one line
// of kCharWidth-pixel units; nothing for other messages and windows.
std::optional<LRESULT> AnswerTextMessageLocked(Desktop& desk, const Window& window, UINT message, WPARAM wParam,
                                               LPARAM lParam);

}  // namespace desk
