/*
 * Translates key names to numeric key codes and back through one shared table, searched from its
 * start in both directions. An unknown name is an exception, while an unknown code is an ordinary
 * empty result.
 */
#include "Foundation/WindowsKeyCodes.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace WindowsKeyCodes {

namespace {

// In the order the names are looked up by code: space, letters, digits, function keys.
const std::vector<std::pair<QString, std::uint32_t>>& Table() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const auto table = [] {
    std::vector<std::pair<QString, std::uint32_t>> names{{QStringLiteral("space"), 0x20}};
    // For example, "c" gives 2 + 0x41 = 0x43.
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) names.emplace_back(QString(QChar(letter)), letter - u'a' + 0x41);
    // A digit's character code serves as its key code.
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) names.emplace_back(QString(QChar(digit)), digit);
    // For example, "f5" gives 0x6F + 5 = 0x74.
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
