#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "Foundation/WindowsKeyCodes.h"

// The program's own modifier flags, shared with the core library and the settings files.
enum ComboModifiers : std::uint32_t {
  ComboNone = 0,
  ComboWin = 1,
  ComboAlt = 2,
  ComboControl = 4,
  ComboShift = 8,
};

// A key combination of the program: an optional Windows virtual-key code and the modifiers held.
struct KeyCombo {
  std::optional<std::uint32_t> KeyCode;
  std::uint32_t Modifiers = ComboNone;

  bool IsEmpty() const { return !KeyCode && Modifiers == ComboNone; }
  bool operator==(const KeyCombo&) const = default;
};

namespace ShortcutText {

// "control", "option", "shift", "win" in this order, then the key's name; none when the key has no
// name.
std::optional<QStringList> Parts(const KeyCombo& combo);
// The display label the core spells for Windows ("spelled" style when asked); the empty text for an
// empty combination, one without parts, or when the core cannot label it.
QString Label(const KeyCombo& combo, bool spelled);

}  // namespace ShortcutText

namespace ShortcutConflicts {

struct Owned {
  QString Action;
  KeyCombo Combo;
  bool operator==(const Owned&) const = default;
};

// The action other than `ownAction` that already owns the combination. A null list is an argument
// failure naming "taken".
std::optional<QString> OwnerOf(const KeyCombo& combo, const QString& ownAction, const std::vector<Owned>* taken);
// Equal modifiers and key codes, an absent key counting as 0.
bool Same(const KeyCombo& a, const KeyCombo& b);

}  // namespace ShortcutConflicts
