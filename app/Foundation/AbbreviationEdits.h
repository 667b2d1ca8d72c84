#pragma once

#include <QtCore/QString>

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

  AbbreviationEdits() = delete;
};
