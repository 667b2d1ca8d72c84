#include "Windows/KeyCombo.h"

#include "Foundation/CoreBridge/Interface.h"

#include <stdexcept>

namespace ShortcutText {

std::optional<QStringList> Parts(const KeyCombo& combo) {
  QStringList parts;
  if (combo.Modifiers & ComboControl) parts << QStringLiteral("control");
  if (combo.Modifiers & ComboAlt) parts << QStringLiteral("option");
  if (combo.Modifiers & ComboShift) parts << QStringLiteral("shift");
  if (combo.Modifiers & ComboWin) parts << QStringLiteral("win");
  if (combo.KeyCode) {
    const auto name = WindowsKeyCodes::NameFor(*combo.KeyCode);
    if (!name) return std::nullopt;
    parts << *name;
  }
  return parts;
}

QString Label(const KeyCombo& combo, bool spelled) {
  if (combo.IsEmpty()) return {};
  const auto parts = Parts(combo);
  if (!parts || parts->isEmpty()) return {};
  try {
    return CoreBridge::ShortcutLabel(*parts, QStringLiteral("windows"), spelled ? QStringLiteral("spelled") : QString());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace ShortcutText

namespace ShortcutConflicts {

std::optional<QString> OwnerOf(const KeyCombo& combo, const QString& ownAction, const std::vector<Owned>* taken) {
  if (taken == nullptr) throw std::invalid_argument("taken");
  if (combo.IsEmpty()) return std::nullopt;
  for (const auto& entry : *taken) {
    if (entry.Action == ownAction || entry.Combo.IsEmpty()) continue;
    if (Same(entry.Combo, combo)) return entry.Action;
  }
  return std::nullopt;
}

bool Same(const KeyCombo& a, const KeyCombo& b) {
  return a.Modifiers == b.Modifiers && a.KeyCode.value_or(0) == b.KeyCode.value_or(0);
}

}  // namespace ShortcutConflicts
