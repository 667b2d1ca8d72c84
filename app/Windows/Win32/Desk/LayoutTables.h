#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Windows/Win32/Win32Types.h"

namespace desk {

// One key of a layout: what it types without and with Shift; Caps Lock acts as Shift when the
// key is a letter that has a capital. A dead key types nothing at once and marks the next key.
struct KeyDef {
  WORD scan = 0;
  WORD vk = 0;
  char16_t plain = 0;
  char16_t shift = 0;
  bool deadPlain = false;
  bool deadShift = false;
  bool CapsActsAsShift() const;
};

// A Windows keyboard layout as the desk knows it, for the states the program reads (plain, Shift,
// Caps Lock, Shift with Caps Lock); the plain and Shift characters agree with the xkb symbol files
// of the same layouts (a test compares them where those files are installed).
struct LayoutTable {
  std::int64_t hkl = 0;
  LANGID language = 0;
  std::u16string localeName;
  std::vector<KeyDef> keys;

  const KeyDef* ByScan(WORD scan) const;
  const KeyDef* ByVk(WORD vk) const;
};

// en-US, ru-RU, uk-UA, US-International, de-DE, pl-PL (Polish Programmers) and zh-CN (the Chinese
// input method's US keys).
const std::vector<LayoutTable>& KnownLayouts();
const LayoutTable* FindLayout(std::int64_t hkl);

// Scan codes of the keys that type nothing, the same in every layout (Escape, Shift, Win, …);
// extended keys carry 0xE000.
struct ControlKey {
  WORD scan;
  WORD vk;
};
const std::vector<ControlKey>& ControlKeys();

// What a dead key and the next character make: the composed character, or none when they do not
// combine (Windows then types both). A space after a dead key types the dead key's own character.
std::optional<char16_t> Compose(char16_t dead, char16_t next);

inline constexpr std::int64_t kEnUs = 0x04090409;
inline constexpr std::int64_t kRuRu = 0x04190419;
inline constexpr std::int64_t kUkUa = 0x04220422;
inline constexpr std::int64_t kDeDe = 0x04070407;
inline constexpr std::int64_t kPlPl = 0x04150415;
inline constexpr std::int64_t kZhCn = 0x08040804;
inline constexpr std::int64_t kUsInternational = static_cast<std::int32_t>(0xF0010409);

}  // namespace desk
