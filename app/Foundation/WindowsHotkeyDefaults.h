#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <vector>

// The default combinations of the main actions.
namespace WindowsHotkeyDefaults {

struct Entry {
  QString Action;
  QString Key;  // a key name of WindowsKeyCodes
  std::uint32_t Modifiers = 0;
  bool operator==(const Entry&) const = default;
};

// `winSpace`: the user agreed to dictate with Win+Space.
std::vector<Entry> All(bool winSpace);
// The entry of an action in `All(false)`; an action the table lacks is an argument error naming
// "action".
Entry Of(const QString& action);

}  // namespace WindowsHotkeyDefaults
