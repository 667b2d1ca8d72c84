#pragma once

#include <QtCore/QString>

#include <optional>

#include "Foundation/CoreBridge.h"
#include "SmartKeyboard/SmartKeyboardSentence.h"
#include "SmartKeyboard/SmartKeyboardTypo.h"
#include "Windows/KeyboardLayouts.h"

// The smart keyboard's questions to the core's layout-fix engine, each request with its keys in the
// order the engine declares them. Every call may throw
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
  // The layouts as the engine reads them; layouts of a language it does not know are left out.
  static CoreBridge::Request LayoutsJson(const std::vector<KeyboardLayouts::Layout>& layouts);
  // The key-position grid that goes with every request about typed keys.
  static const CoreBridge::Request& KeyPositionsJson();

  // The engine's decision on the last sentence before the caret; none when it refuses the request
  // or answers something the smart keyboard cannot use.
  virtual std::optional<SmartKeyboardSentenceDecision> Sentence(const SmartKeyboardSentenceRequest& request);
  // The readings of a typed word the engine wants the spell checker's verdict on.
  virtual CoreBridge::Json Candidates(const CoreBridge::Request& request);
  // The engine's decision at a word end, the verdicts included in the request.
  virtual CoreBridge::Json Decide(const CoreBridge::Request& request);
  // The engine's typo decision for a word that stays in its layout; none when it refuses the
  // request or answers something the smart keyboard cannot use.
  virtual std::optional<SmartKeyboardTypoDecision> Typo(const SmartKeyboardTypoRequest& request);
  // The text as typed on another layout; none when the engine names no "text", "from" or "to".
  std::optional<Conversion> ConvertByLetters(const CoreBridge::Request& request);
  // Whether an automatic typo repair still reads best with the words typed after it.
  virtual CoreBridge::Json TypoRecheck(const CoreBridge::Request& request);
  // The question for the judge model about two readings, and the judge's choice ("a", "b" or none).
  CoreBridge::Json JudgeQuestion(const QString& a, const QString& b);
  std::optional<QString> JudgeChoice(const QString& answer);
};
