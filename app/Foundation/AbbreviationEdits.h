#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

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
  // None for an accepted verdict.
  static std::optional<Refusal> RefusalMessage(const Verdict& verdict);
};
