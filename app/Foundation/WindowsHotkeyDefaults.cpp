#include "Foundation/WindowsHotkeyDefaults.h"

namespace WindowsHotkeyDefaults {

std::vector<Entry> All(bool winSpace) {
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

}  // namespace WindowsHotkeyDefaults
