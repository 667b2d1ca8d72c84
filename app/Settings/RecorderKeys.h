#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// How a recorder reads the toolkit's key events: the program's modifier bits of the event's flags
// and of a modifier key itself, and the name and Windows code of a key that can be recorded.
namespace RecorderKeys {

// Alt → 2, Control → 4, Shift → 8, Meta (the Windows key) → 1.
std::uint32_t ModifierFlags(int qtModifiers);
// The bit of a key that is itself a modifier; 0 for any other key.
std::uint32_t ModifierOfKey(int qtKey);
// "space", "0"-"9", "a"-"z", "f1"-"f24" with its Windows code; none for any other key, a key of the
// numeric keypad included (the toolkit tells it by the keypad flag of the event's modifiers).
std::optional<std::uint32_t> RecordableCode(int qtKey, int qtModifiers);

}  // namespace RecorderKeys
