/*
 * Builds the table of default key combinations on request and looks up single actions in it.
 */
#include "Foundation/WindowsHotkeyDefaults.h"

#include <stdexcept>

namespace WindowsHotkeyDefaults {

std::vector<Entry> All(bool winSpace) {
  // With winSpace the first two actions share the space key, and only their modifiers, 1 and 7,
  // tell them apart.
  return {
      {QStringLiteral("plainDictation"), winSpace ? QStringLiteral("space") : QStringLiteral("d"), winSpace ? 1u : 6u},
      {QStringLiteral("translatedDictation"), winSpace ? QStringLiteral("space") : QStringLiteral("t"),
       winSpace ? 7u : 6u},
      {QStringLiteral("copyLastDictation"), QStringLiteral("v"), 6},
      {QStringLiteral("promptDictation"), QStringLiteral("p"), 6},
      {QStringLiteral("meeting"), QStringLiteral("m"), 6},
      {QStringLiteral("reportLastDictation"), QStringLiteral("b"), 14},
  };
}

Entry Of(const QString& action) {
  for (Entry& entry : All(false)) {
    // All returns a fresh vector, so moving the entry out changes no shared table.
    if (entry.Action == action) return std::move(entry);
  }
  throw std::invalid_argument("action");
}

}  // namespace WindowsHotkeyDefaults
