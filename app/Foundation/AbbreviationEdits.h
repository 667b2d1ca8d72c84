#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <optional>

#include "Foundation/CoreBridge.h"

class Strings;

// The user's own abbreviations for the smart keyboard, per layout language.
class AbbreviationEdits {
 public:
  // The core's answer to an abbreviation check.
  struct Verdict {
    std::optional<QString> Accepted;  // the form to record; present only when the core accepted it
    QString Reason;                   // why not; "form" when the core gives no reason
    QString Language;
    QString Reading;
    bool operator==(const Verdict&) const = default;
  };

  // Why the form was refused, as the settings window words it: a localisation key, with the
  // clashing language and word when the key names them.
  struct Refusal {
    QString Key;
    QString Language;
    QString Word;
    bool operator==(const Refusal&) const = default;
  };

  AbbreviationEdits() = delete;

  // The layout languages whose abbreviations the user can edit, in the order they are shown.
  static const QStringList& Languages();
  // The engine's own abbreviations by language.
  static std::map<QString, QStringList> BuiltIn();
  // The core's verdict on `abbreviation` for the language's list, with the user's edits in the
  // settings and the installed layouts (the engine's layout records); `replacing` is the entry
  // being changed. Core failures reach the caller.
  static Verdict Check(const CoreBridge::Json& settings, const QString& language, const QString& abbreviation,
                       const std::optional<QString>& replacing, const CoreBridge::Request& layouts);
  // Records the accepted form in the settings' edits over the language's built-in list: a built-in
  // form is no longer removed, any other one is added. `Remove` does the opposite.
  static void Add(CoreBridge::Json& settings, const QString& language, const QString& form, const QStringList& builtIn);
  static void Remove(CoreBridge::Json& settings, const QString& language, const QString& form, const QStringList& builtIn);
  // None for an accepted verdict.
  static std::optional<Refusal> RefusalMessage(const Verdict& verdict);
  // The refusal as the user reads it; empty for an accepted verdict.
  static QString RefusalText(const Strings& strings, const Verdict& verdict);
  // The name of a layout language in the abbreviation editors; English for any other code.
  static QString LanguageName(const Strings& strings, const QString& code);
  // The forms the user added for the language, in their order; empty ones are left out.
  static QStringList Added(const CoreBridge::Json& settings, const QString& language);
};
