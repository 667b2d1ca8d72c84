#include "Windows/Win32/Desk/AppReactions.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Uia.h"
#include "Windows/Win32/Win32Constants.h"

namespace desk {

namespace {

bool IsConsole(const Window& window) {
  return window.cls == u"ConsoleWindowClass" || window.cls == u"CASCADIA_HOSTING_WINDOW_CLASS";
}

// The text replaces the selection; the caret ends after it.
void TypeLocked(UiaNode& field, const std::u16string& text) {
  const int start = std::min(field.anchor, field.caret), end = std::max(field.anchor, field.caret);
  field.text.replace(start, end - start, text);
  field.anchor = field.caret = start + static_cast<int>(text.size());
}

// The clipboard's Unicode text as programs read it: up to its first 0.
std::u16string ClipboardTextLocked(const Desktop& desk) {
  for (const auto& [format, bytes] : desk.clipboard.formats) {
    if (format != CF_UNICODETEXT) continue;
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return text.substr(0, text.find(u'\0'));
  }
  return {};
}

void CopyLocked(Desktop& desk, const Window& window, const UiaNode& field) {
  const int start = std::min(field.anchor, field.caret), end = std::max(field.anchor, field.caret);
  if (field.spec.password || start == end) return;  // nothing selected: the clipboard stays as it was
  const std::u16string copied = field.text.substr(start, end - start);
  std::vector<BYTE> bytes((copied.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), copied.c_str(), bytes.size());
  ClipboardState& clip = desk.clipboard;
  clip.formats = {{CF_UNICODETEXT, std::move(bytes)}};
  clip.owner = nullptr;
  clip.delayed.clear();
  ++clip.sequence;
  clip.history.push_back({clip.formats, window.pid});
}

void TakePasteLocked(Desktop& desk, UiaNode& field, const std::u16string& text) {
  if (field.spec.paste == PasteRule::Late) {
    field.latePastes.emplace_back(desk.clock.Now() + field.spec.pasteLagMs, text);
  } else {
    TypeLocked(field, text);
  }
}

// A text put on the clipboard for rendering later is asked of its owner, and the paste waits for
// it, as a reader's GetClipboardData waits while the owner renders.
void ReadForPasteLocked(Desktop& desk, UiaNode& field) {
  ClipboardState& clip = desk.clipboard;
  if (!clip.delayed.contains(CF_UNICODETEXT)) return TakePasteLocked(desk, field, ClipboardTextLocked(desk));
  const Window* owner = desk.FindWindow(clip.owner);
  Thread* thread = owner != nullptr ? desk.FindThread(owner->tid) : nullptr;
  if (thread == nullptr) return;  // nobody renders it: the paste gets nothing
  ++field.readsAwaitingRender;
  if (std::exchange(clip.renderAsked, true)) return;
  const auto poke = desk.PostLocked(*thread, MSG{clip.owner, WM_RENDERFORMAT, CF_UNICODETEXT, 0,
                                                 static_cast<DWORD>(desk.clock.Now()), {}, 0});
  if (poke) poke();  // only queues a wake-up of the owner's loop
}

void PasteLocked(Desktop& desk, UiaNode& field) {
  switch (field.spec.paste) {
    case PasteRule::Immediate:
    case PasteRule::Late: ReadForPasteLocked(desk, field); break;
    case PasteRule::SlowRead: field.dueReads.push_back(desk.clock.Now() + field.spec.pasteLagMs); break;
    case PasteRule::Rejected: break;
  }
}

}  // namespace

void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, WORD unit, bool down) {
  if (!down || desk.uia.hung.contains(window.handle)) return;
  const bool control = (desk.keyState[VK_CONTROL] & 0x80) != 0;
  if (control && vk == 'C' && IsConsole(window)) {
    ++desk.uia.consoleInterrupts[window.handle];
    return;
  }
  const auto focus = desk.uia.focus.find(window.handle);
  if (focus == desk.uia.focus.end()) return;
  const auto node = desk.uia.nodes.find(focus->second);
  if (node == desk.uia.nodes.end()) return;
  UiaNode& field = node->second;
  ShowDuePastesLocked(desk, field);
  if (control && vk == 'C') return CopyLocked(desk, window, field);
  if (field.spec.readOnly) return;
  if (control && vk == 'V') return PasteLocked(desk, field);
  if (vk == VK_PACKET) return TypeLocked(field, std::u16string(1, static_cast<char16_t>(unit)));
  if (vk == VK_RETURN) return TypeLocked(field, u"\n");
}

void ShowDuePastesLocked(Desktop& desk, UiaNode& field) {
  const std::int64_t now = desk.clock.Now();
  while (!field.dueReads.empty() && field.dueReads.front() <= now) {
    field.dueReads.erase(field.dueReads.begin());
    ReadForPasteLocked(desk, field);
  }
  while (!field.latePastes.empty() && field.latePastes.front().first <= now) {
    TypeLocked(field, field.latePastes.front().second);
    field.latePastes.erase(field.latePastes.begin());
  }
}

void ServeRenderedPastesLocked(Desktop& desk) {
  const std::u16string text = ClipboardTextLocked(desk);
  for (auto& [id, field] : desk.uia.nodes) {
    for (; field.readsAwaitingRender > 0; --field.readsAwaitingRender) TakePasteLocked(desk, field, text);
  }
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
