#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include "Foundation/CoreBridge.h"

// One word that stayed in its layout, as the engine's typo check reads it; the later turns of the
// same word carry what the spell checker and the local model said.
struct SmartKeyboardTypoRequest {
  QStringList Keys;
  std::optional<QString> Boundary;  // the key that ended the word
  QString Active;
  CoreBridge::Request Layouts = CoreBridge::Request::array();  // the engine's layout records
  std::optional<bool> TypedKnown;
  std::optional<QString> PreviousBoundary;
  QStringList SkipLayouts;
  CoreBridge::Request History = CoreBridge::Request::array();  // the words typed before it, nearest first
  std::optional<QStringList> Guesses;                    // the spell checker's suggestions
  std::optional<QStringList> Known;                      // the variants the spell checker knows
  QStringList NeverWords;
  std::optional<QString> Scorer;  // the local model that scores the candidates
  std::optional<std::vector<double>> Scores;

  // The request with its keys in the order above.
  CoreBridge::Request ToJson() const;
};

// Delete this many UTF-16 code units before the caret, then type the text.
struct SmartKeyboardTypoEdit {
  QString Text;
  int DeleteCount = 0;
  bool operator==(const SmartKeyboardTypoEdit&) const = default;
};

struct SmartKeyboardTypoReplacement {
  SmartKeyboardTypoEdit Edit;
  SmartKeyboardTypoEdit Undo;
  QStringList Alternatives;  // the other candidates, for the later recheck
  bool operator==(const SmartKeyboardTypoReplacement&) const = default;
};

// The engine's answer for a word: keep it, ask the spell checker about it, have the local model
// score the candidates, or replace it.
struct SmartKeyboardTypoDecision {
  enum class Action { Keep, Ask, Score, Replace };

  Action Kind = Action::Keep;
  QString Word;  // Ask
  QString Language;
  QStringList Variants;
  QStringList Candidates;  // Score: in the order the scores go back
  QString Left;
  SmartKeyboardTypoReplacement Replacement;

  // None for an answer the smart keyboard cannot use: an unknown action or a missing member.
  static std::optional<SmartKeyboardTypoDecision> FromJson(const CoreBridge::Json& answer);
};
