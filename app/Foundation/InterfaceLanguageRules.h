#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// The few fixed facts about interface languages that the program keeps itself.
class InterfaceLanguageRules {
 public:
  InterfaceLanguageRules() = delete;

  // The languages whose texts ship with the program.
  static const QStringList& BuiltIn();
  // The core's interface languages, in its order, that the user may choose: those whose texts ship.
  static QStringList Offered();
  // The language the texts of `code` are shown in: the code when its texts ship, English otherwise.
  static QString ShownIn(const QString& code);
  // The language's own name, or the code itself for a language without one.
  static QString NativeName(const QString& code);
  // The code sent to the server: the code when the core lists it as an interface language.
  static std::optional<QString> ServerLocale(const QString& code);
  // Whether first-run defaults for the language follow the older fixed rules: only a language the
  // core lists and the program does not build in gets the core's per-language defaults.
  static bool UsesLegacyFirstRunDefaults(const QString& code);
};
