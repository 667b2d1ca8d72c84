#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

class Desktop;
struct Window;

struct UiaNode;

// What a fake application does with a key that reached it (desk lock held): Ctrl+C copies the
// focused field's selection, or, in a console, interrupts the running command; Ctrl+V pastes the
// clipboard's text by the field's paste rule; a VK_PACKET key types its UTF-16 unit (`unit`),
// Enter a line break and Backspace erases; any other key without Control or Alt types what it
// types on the thread's layout with Shift and Caps Lock (`unit` is then its scan code). A hung
// application handles nothing; a read-only field takes no text. A paste of a text the clipboard's
// owner promised asks the owner for it: `pokes` gets the owner thread's.
void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, WORD unit, bool down,
                      std::vector<std::function<void()>>& pokes);
// The character a key down types in a field of the window (desk lock held): a VK_PACKET key its
// UTF-16 unit, a character key without Control or Alt what it types on the thread's layout (`unit`
// is then its scan code); 0 for any other key.
char16_t TypedLocked(Desktop& desk, const Window& window, UINT vk, WORD unit);
// Whether a key for a program window is a paste of a text the clipboard's owner only promised: the
// owner is then asked for it (`pokes` gets its thread's poke), and the key is to wait in
// `awaitingRenderKeys` until the toolkit's clipboard has the text (desk lock held).
bool ToolkitPasteWaitsLocked(Desktop& desk, UINT vk, bool down, std::vector<std::function<void()>>& pokes);

// Shows the field's late pastes that are due by now (desk lock held).
void ShowDuePastesLocked(Desktop& desk, UiaNode& field);
// The slow fields whose time to read their paste came read the clipboard now (desk lock held);
// `pokes` gets the pokes of owners asked to render.
void ReadDuePastesLocked(Desktop& desk, std::vector<std::function<void()>>& pokes);
// The clipboard's owner rendered the promised text: the pastes waiting for it take it (desk lock
// held).
void ServeRenderedPastesLocked(Desktop& desk);

// A fake classic Edit window answers the text messages about its text (its window text), one line
// of kCharWidth-pixel units; nothing for other messages and windows.
std::optional<LRESULT> AnswerTextMessageLocked(Desktop& desk, const Window& window, UINT message, WPARAM wParam,
                                               LPARAM lParam);

}  // namespace desk
