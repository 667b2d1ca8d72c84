#pragma once

#include <optional>
#include <string>

namespace desk {

// The desk's clipboard and the toolkit's share their text, as the toolkit's clipboard is the
// system's on Windows: a closed desk write shows its text there, and the program's own change there
// (a text field's copy) becomes a desk write. Neither side's bridged write comes back.

// Shows a closed write in the toolkit's clipboard: its text, or nothing for a write without text
// (and for a fresh desk). Any thread may call it, never under the desk's lock; the interface thread
// does it later, in the order of the calls. Without an interface it does nothing.
void ShowInToolkit(std::optional<std::u16string> text);

// The text the program put into the toolkit's clipboard, as its own desk write (the interface
// thread; in DeskClipboard.cpp).
void WriteFromToolkit(const std::u16string& text);

}  // namespace desk
