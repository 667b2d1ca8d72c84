#include "Windows/KeyCombo.h"

#include "Foundation/CoreBridge/Interface.h"

#include <stdexcept>
#include <utility>

namespace WindowsKeyCodes {

namespace {

// In the order the names are looked up by code: space, letters, digits, function keys.
const std::vector<std::pair<QString, std::uint32_t>>& Table() {
  static const auto table = [] {
    std::vector<std::pair<QString, std::uint32_t>> names{{QStringLiteral("space"), 0x20}};
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) names.emplace_back(QString(QChar(letter)), letter - u'a' + 0x41);
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) names.emplace_back(QString(QChar(digit)), digit);
    for (std::uint32_t f = 1; f <= 24; ++f) names.emplace_back(QStringLiteral("f%1").arg(f), 0x6F + f);
    return names;
  }();
  return table;
}

}  // namespace

std::uint32_t CodeFor(const QString& name) {
  for (const auto& [known, code] : Table())
    if (known == name) return code;
  throw std::out_of_range(
      QStringLiteral("name: ядро назвало клавишу, кода которой эта система не знает (%1)").arg(name).toStdString());
}

std::optional<QString> NameFor(std::uint32_t code) {
  for (const auto& [name, known] : Table())
    if (known == code) return name;
  return std::nullopt;
}

}  // namespace WindowsKeyCodes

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
