#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Windows/Win32/Uia.h"

namespace desk {

using u32 = std::uint32_t;

inline constexpr int kCharWidth = 8;

// What one step of "a character" is in a field: programs disagree.
enum class CharCounting { Utf16Units, CodePoints, Graphemes };

// What a field does with a paste: it shows at once, shows `pasteLagMs` later (as browsers
// updating their page), reads the clipboard only `pasteLagMs` of desk time after the keys (a busy
// program) and then shows it, or never (the field refuses it).
enum class PasteRule { Immediate, Late, SlowRead, Rejected };

// How a test describes a field of a fake application.
struct FieldSpec {
  CONTROLTYPEID controlType = UIA_EditControlTypeId;
  std::u16string className, automationId, name, localizedType = u"edit", aria;
  std::u16string text;
  u32 parent = 0;  // a node of the same window; 0 = the window's root
  HWND nativeWindow = nullptr;
  // Where the field lies on the screen; its text runs in one line, kCharWidth pixels a unit.
  RECT rect{};
  bool password = false;
  bool textPattern = true;
  bool valuePattern = false;
  bool readOnly = false;
  CharCounting counting = CharCounting::Utf16Units;
  PasteRule paste = PasteRule::Immediate;
  int pasteLagMs = 0;
};

// One element of a fake application's accessibility tree. Offsets are UTF-16 units; the selection
// runs between anchor and caret.
struct UiaNode {
  u32 id = 0;
  HWND window = nullptr;
  u32 parent = 0;
  std::vector<u32> children;
  FieldSpec spec;
  std::u16string text;
  int anchor = 0, caret = 0;
  // Pastes taken but not shown yet: the desk time they show at, and their text.
  std::vector<std::pair<std::int64_t, std::u16string>> latePastes;
  // Pastes whose read of the clipboard is still to come: the desk times they read at.
  std::vector<std::int64_t> dueReads;
};

// The accessibility trees of the fake applications' windows (under the desk's lock). A window's
// root is made at its first look-up; windows listed in `withoutUia` have none.
struct UiaModel {
  u32 nextId = 1;
  std::map<u32, UiaNode> nodes;
  std::map<HWND, u32> roots, focus;
  std::set<HWND> withoutUia;
  std::set<u32> imeOpenThreads;
  // Ctrl+C presses that reached a console window, which interrupt its command.
  std::map<HWND, int> consoleInterrupts;
  // Windows whose application stopped answering: keys wait unhandled, UI Automation times out.
  std::set<HWND> hung;
};

// The offset `count` characters away from `offset` (negative: backwards), stopping at the text's
// ends; `moved` gets the characters actually stepped.
int StepCharacters(const std::u16string& text, int offset, int count, CharCounting counting, int* moved);

class Desktop;
// The window's root element, made at the first look-up; 0 for a window without one (desk lock held).
u32 UiaRootLocked(Desktop& desk, HWND window);

// The UI Automation client objects the desk serves for CUIAutomation and CUIAutomation8.
HRESULT CreateUiaClient(const IID& interfaceId, void** object);

}  // namespace desk
