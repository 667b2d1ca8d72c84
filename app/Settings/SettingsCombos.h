#pragma once

#include <QtCore/QString>

#include <nlohmann/json.hpp>

#include <optional>

#include "Windows/KeyCombo.h"

// The settings files' key combinations ({"keyCode", "modifiers"}) as the recorders read, label and
// compare them.
namespace SettingsCombos {

// "keyCode" and "modifiers" as whole numbers, missing ones 0; none or a non-object is empty.
KeyCombo ComboOf(const nlohmann::json* value);
// The combination's label as the core spells it for Windows; empty for an empty combination or a
// key without a name.
QString ComboLabel(const nlohmann::json* value);
// The localisation key of a role's title in conflict messages; an unknown role is its own key.
QString HotkeyTitleKey(const QString& role);
// The press-action partner that may share the combination: only for a key with a modifier.
std::optional<QString> PressActionPartnerOf(const QString& role, std::uint32_t keyCode, std::uint32_t modifiers);
// {"keyCode", "modifiers"}.
nlohmann::json Json(std::uint32_t keyCode, std::uint32_t modifiers);
// Ctrl+Alt+Shift+K, held for the keyboard report while the smart keyboard is offered.
KeyCombo KeyboardReportCombo();

}  // namespace SettingsCombos
