#include "Windows/Win32/Desk/AppReactions.h"

#include <algorithm>
#include <cstring>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Uia.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, bool down) {
  const bool control = (desk.keyState[VK_CONTROL] & 0x80) != 0;
  if (!down || !control || vk != 'C') return;
  if (window.cls == u"ConsoleWindowClass" || window.cls == u"CASCADIA_HOSTING_WINDOW_CLASS") {
    ++desk.uia.consoleInterrupts[window.handle];
    return;
  }
  const auto focus = desk.uia.focus.find(window.handle);
  if (focus == desk.uia.focus.end()) return;
  const auto node = desk.uia.nodes.find(focus->second);
  if (node == desk.uia.nodes.end() || node->second.spec.password) return;
  const UiaNode& field = node->second;
  const int start = std::min(field.anchor, field.caret), end = std::max(field.anchor, field.caret);
  if (start == end) return;  // nothing selected: the clipboard stays as it was
  const std::u16string copied = field.text.substr(start, end - start);
  std::vector<BYTE> bytes((copied.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), copied.c_str(), bytes.size());
  ClipboardState& clip = desk.clipboard;
  clip.formats = {{CF_UNICODETEXT, std::move(bytes)}};
  ++clip.sequence;
  clip.history.push_back({clip.formats, window.pid});
}

std::optional<LRESULT> AnswerTextMessageLocked(Desktop&, const Window& window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (window.cls.find(u"Edit") == std::u16string::npos) return std::nullopt;
  const auto length = static_cast<LRESULT>(window.title.size());
  switch (message) {
    case WM_GETTEXTLENGTH: return length;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<WCHAR*>(lParam);
      const auto capacity = static_cast<LRESULT>(wParam);
      if (buffer == nullptr || capacity <= 0) return 0;
      const LRESULT copied = std::min(length, capacity - 1);
      std::copy_n(window.title.data(), copied, buffer);
      buffer[copied] = 0;
      return copied;
    }
    case EM_CHARFROMPOS: {
      const auto x = static_cast<SHORT>(lParam & 0xFFFF);
      return std::clamp<LRESULT>(x / kCharWidth, 0, length);
    }
    default: return std::nullopt;
  }
}

}  // namespace desk
