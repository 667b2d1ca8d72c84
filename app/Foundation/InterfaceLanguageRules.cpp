/*
 * Answers questions about a language code from two sets: the fixed built-in list and the list the
 * core gives. Offering a language needs both, the server locale depends on the core's list, and
 * the display language on the built-in one. Codes compare exactly, so "EN" does not match "en".
 */
#include "Foundation/InterfaceLanguageRules.h"

#include <QtCore/QHash>

#include "Foundation/CoreBridge/Interface.h"

const QStringList& InterfaceLanguageRules::BuiltIn() {
  static const QStringList languages{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("uk")};
  return languages;
}

QStringList InterfaceLanguageRules::Offered() {
  QStringList offered;
  for (const QString& code : CoreBridge::InterfaceLanguages().Languages) {
    if (BuiltIn().contains(code, Qt::CaseSensitive)) offered.append(code);
  }
  return offered;
}

QString InterfaceLanguageRules::ShownIn(const QString& code) {
  return BuiltIn().contains(code, Qt::CaseSensitive) ? code : QStringLiteral("en");
}

QString InterfaceLanguageRules::NativeName(const QString& code) {
  static const QHash<QString, QString> names{
      {QStringLiteral("de"), QStringLiteral("Deutsch")},  {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("es"), QStringLiteral("Español")},  {QStringLiteral("fr"), QStringLiteral("Français")},
      {QStringLiteral("it"), QStringLiteral("Italiano")}, {QStringLiteral("ru"), QStringLiteral("Русский")},
      {QStringLiteral("uk"), QStringLiteral("Українська")},
  };
  // The table is wider than the built-in list: "de" gives "Deutsch" although its texts do not
  // ship, while "pl" comes back as "pl".
  return names.value(code, code);
}

std::optional<QString> InterfaceLanguageRules::ServerLocale(const QString& code) {
  if (code.isEmpty() || !CoreBridge::InterfaceLanguages().Languages.contains(code, Qt::CaseSensitive)) {
    return std::nullopt;
  }
  return code;
}

bool InterfaceLanguageRules::UsesLegacyFirstRunDefaults(const QString& code) {
  // Trimming serves the blank test alone; a code with a stray space is looked up with that space.
  // Built-in codes are settled before the core is asked.
  if (code.trimmed().isEmpty() || BuiltIn().contains(code, Qt::CaseSensitive)) return true;
  return !CoreBridge::InterfaceLanguages().Languages.contains(code, Qt::CaseSensitive);
}
