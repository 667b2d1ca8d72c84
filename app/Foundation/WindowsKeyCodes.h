#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// The names of the keys the core library and the settings use: "space", "a"-"z", "0"-"9",
// "f1"-"f24", compared case-sensitively.
namespace WindowsKeyCodes {

// An unknown name throws std::out_of_range naming "name".
std::uint32_t CodeFor(const QString& name);
std::optional<QString> NameFor(std::uint32_t code);

}  // namespace WindowsKeyCodes
