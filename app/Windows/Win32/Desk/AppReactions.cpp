#include "Windows/Win32/Desk/AppReactions.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/LayoutTables.h"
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

// Backspace takes the selection, or the unit before the caret.
void EraseBackLocked(UiaNode& field) {
  int start = std::min(field.anchor, field.caret);
  const int end = std::max(field.anchor, field.caret);
  if (start == end && start > 0) --start;
  field.text.erase(start, end - start);
  field.anchor = field.caret = start;
}

// What a character key types on the layout of the window's thread, with Shift and Caps Lock as
// they are; 0 for a key that types nothing there (dead keys are not composed in fields).
char16_t CharacterLocked(Desktop& desk, const Window& window, WORD scan) {
  const LayoutTable* layout = FindLayout(desk.LayoutOfLocked(window.tid));
  const KeyDef* key = layout == nullptr ? nullptr : layout->ByScan(scan);
  if (key == nullptr) return 0;
  bool shifted = (desk.keyState[VK_SHIFT] & 0x80) != 0;
  if ((desk.keyState[VK_CAPITAL] & 1) != 0 && key->CapsActsAsShift()) shifted = !shifted;
  if (shifted ? key->deadShift : key->deadPlain) return 0;
  return shifted ? key->shift : key->plain;
}

void CopyLocked(Desktop& desk, const Window& window, const UiaNode& field) {
  const int start = std::min(field.anchor, field.caret), end = std::max(field.anchor, field.caret);
  if (field.spec.password || start == end) return;  // nothing selected: the clipboard stays as it was
  const std::u16string copied = field.text.substr(start, end - start);
  std::vector<BYTE> bytes((copied.size() + 1) * sizeof(char16_t));
  std::memcpy(bytes.data(), copied.c_str(), bytes.size());
  ClipboardState& clip = desk.clipboard;
  clip.formats = {{CF_UNICODETEXT, std::move(bytes)}};
  clip.NewOwner(nullptr);
  ++clip.sequence;
  clip.history.push_back({clip.formats, window.pid});
  if (clip.heldAfterCopyMs > 0) clip.HoldFor(clip.heldAfterCopyMs);
}

// The field takes the text its paste read: at once, or shown after its lag.
void TakePasteLocked(Desktop& desk, UiaNode& field, const std::u16string& text) {
  if (field.spec.paste == PasteRule::Late) {
    field.latePastes.emplace_back(desk.clock.Now() + field.spec.pasteLagMs, text);
  } else {
    TypeLocked(field, text);
  }
}

// A promised text is asked of its owner, as the system sends WM_RENDERFORMAT to it, unless a paste
// already asked; false when no owner can render it. Answers the poke of the owner's thread.
bool AskForRenderLocked(Desktop& desk, std::vector<std::function<void()>>& pokes) {
  ClipboardState& clip = desk.clipboard;
  const Window* owner = desk.FindWindow(clip.owner);
  Thread* thread = owner != nullptr && owner->proc != nullptr ? desk.FindThread(owner->tid) : nullptr;
  if (thread == nullptr) return false;
  if (!clip.awaitingRender.empty() || !clip.awaitingRenderKeys.empty()) return true;
  const HWND window = owner->handle;
  const WNDPROC proc = owner->proc;
  pokes.push_back(desk.SendLocked(*thread, [window, proc] { proc(window, WM_RENDERFORMAT, CF_UNICODETEXT, 0); }));
  return true;
}

// The paste reads the clipboard's text; a promised one it waits for, and without an owner to
// render it the paste gets nothing.
void ReadForPasteLocked(Desktop& desk, UiaNode& field, std::vector<std::function<void()>>& pokes) {
  ClipboardState& clip = desk.clipboard;
  if (!clip.promised.contains(CF_UNICODETEXT)) return TakePasteLocked(desk, field, ClipboardTextLocked(desk));
  if (AskForRenderLocked(desk, pokes)) clip.awaitingRender.push_back(field.id);
}

void PasteLocked(Desktop& desk, UiaNode& field, std::vector<std::function<void()>>& pokes) {
  switch (field.spec.paste) {
    case PasteRule::Immediate:
    case PasteRule::Late: ReadForPasteLocked(desk, field, pokes); break;
    case PasteRule::SlowRead: field.dueReads.push_back(desk.clock.Now() + field.spec.pasteLagMs); break;
    case PasteRule::Rejected: break;
  }
}

}  // namespace

bool ToolkitPasteWaitsLocked(Desktop& desk, UINT vk, bool down, std::vector<std::function<void()>>& pokes) {
  const bool control = (desk.keyState[VK_CONTROL] & 0x80) != 0;
  if (!down || !control || vk != 'V' || !desk.clipboard.promised.contains(CF_UNICODETEXT)) return false;
  return AskForRenderLocked(desk, pokes);
}

void ReactToKeyLocked(Desktop& desk, Window& window, UINT vk, WORD unit, bool down,
                      std::vector<std::function<void()>>& pokes) {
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
  if (control && vk == 'V') return PasteLocked(desk, field, pokes);
  if (vk == VK_PACKET) return TypeLocked(field, std::u16string(1, static_cast<char16_t>(unit)));
  if (vk == VK_RETURN) return TypeLocked(field, u"\n");
  if (vk == VK_TAB) return TypeLocked(field, u"\t");
  if (vk == VK_BACK) return EraseBackLocked(field);
  const bool alt = (desk.keyState[VK_MENU] & 0x80) != 0;
  if (control || alt) return;
  if (const char16_t typed = CharacterLocked(desk, window, unit); typed != 0) TypeLocked(field, std::u16string(1, typed));
}

char16_t TypedLocked(Desktop& desk, const Window& window, UINT vk, WORD unit) {
  if (vk == VK_PACKET) return static_cast<char16_t>(unit);
  if ((desk.keyState[VK_CONTROL] & 0x80) != 0 || (desk.keyState[VK_MENU] & 0x80) != 0) return 0;
  return CharacterLocked(desk, window, unit);
}

void ShowDuePastesLocked(Desktop& desk, UiaNode& field) {
  const std::int64_t now = desk.clock.Now();
  while (!field.latePastes.empty() && field.latePastes.front().first <= now) {
    TypeLocked(field, field.latePastes.front().second);
    field.latePastes.erase(field.latePastes.begin());
  }
}

void ReadDuePastesLocked(Desktop& desk, std::vector<std::function<void()>>& pokes) {
  const std::int64_t now = desk.clock.Now();
  for (auto& [id, field] : desk.uia.nodes) {
    while (!field.dueReads.empty() && field.dueReads.front() <= now) {
      field.dueReads.erase(field.dueReads.begin());
      ReadForPasteLocked(desk, field, pokes);
    }
  }
}

void ServeRenderedPastesLocked(Desktop& desk) {
  ClipboardState& clip = desk.clipboard;
  const std::u16string text = ClipboardTextLocked(desk);
  for (const u32 id : std::exchange(clip.awaitingRender, {})) {
    const auto field = desk.uia.nodes.find(id);
    if (field != desk.uia.nodes.end()) TakePasteLocked(desk, field->second, text);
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
