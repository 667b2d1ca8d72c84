#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreBridge.h"

// The smart keyboard's questions to the core's layout-fix engine. Every call may throw
// `CoreRefusedException`, whose log message never holds the request.
class SmartKeyboardCore {
 public:
  struct Conversion {
    QString Text;
    QString From;
    QString To;
    std::optional<int> StartUtf16;
    std::optional<QString> Original;
    bool operator==(const Conversion&) const = default;
  };

  virtual ~SmartKeyboardCore() = default;
  // The readings of a typed word the engine wants the spell checker's verdict on.
  virtual CoreBridge::Json Candidates(const CoreBridge::Json& request);
  // The engine's decision at a word end, the verdicts included in the request.
  virtual CoreBridge::Json Decide(const CoreBridge::Json& request);
  // The engine's typo decision for a word that stays in its layout: "keep", "ask" (which of the
  // variants the spell checker knows), "score" (the candidates for the scorer) or "replace".
  virtual CoreBridge::Json Typo(const CoreBridge::Json& request);
  // The text as typed on another layout; none when the engine names no "text", "from" or "to".
  std::optional<Conversion> ConvertByLetters(const CoreBridge::Json& request);
  // The question for the judge model about two readings, and the judge's choice ("a", "b" or none).
  CoreBridge::Json JudgeQuestion(const QString& a, const QString& b);
  std::optional<QString> JudgeChoice(const QString& answer);
};
