#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <optional>
#include <vector>

#include "Foundation/CoreBridge.h"

// The last sentence before the caret as the engine judges it: the text, the layouts and the
// user's lists, and what the smart keyboard learned on the earlier turns of the same sentence.
struct SmartKeyboardSentenceRequest {
  QString Text;
  bool AtStart = false;  // the text begins at the start of the field
  QString Active;
  CoreBridge::Request Layouts = CoreBridge::Request::array();  // the engine's layout records
  QStringList Pairs;
  QStringList SkipLayouts;
  QStringList NeverWords;
  bool FixTypos = true;
  std::optional<QString> PreferredCyrillic;
  CoreBridge::Json LookBack;  // as stored; null when none
  // The spell checker's verdicts: {"language", "word", "known"} objects; none before the first
  // "check" answer.
  std::optional<CoreBridge::Request> Known;
  std::map<QString, QString> Judgments;  // the judge's verdict by the decimal offset of its word
  CoreBridge::Json Abbreviations;        // as stored; null when none
  CoreBridge::Json Transformations;      // as stored; null when none
  bool TransformationsOnly = false;
  bool Terminal = false;

  // The request with its keys in the order above.
  CoreBridge::Request ToJson() const;
};

// A span of the text and what replaces it; offsets and lengths count UTF-16 code units.
struct SmartKeyboardSentenceReplacement {
  int Start = 0;
  int Length = 0;
  QString Original;
  QString Text;
  std::optional<QString> SwitchTo;
  int WordsChanged = 0;
  bool operator==(const SmartKeyboardSentenceReplacement&) const = default;
};

// The engine's answer for a sentence.
struct SmartKeyboardSentenceDecision {
  enum class Action { ReadMore, Check, AskJudge, Keep, SwitchLayout, Replace };
  struct Item {
    QString Word;
    QString Language;
    bool operator==(const Item&) const = default;
  };

  Action Kind = Action::Keep;
  std::vector<Item> Items;  // Check: the words to look up
  int Offset = 0;           // AskJudge: where the word starts; its two readings follow
  QString A;
  QString B;
  QString SwitchTo;  // SwitchLayout
  SmartKeyboardSentenceReplacement Replacement;

  // None for an answer the smart keyboard cannot use: an unknown action or a missing member.
  static std::optional<SmartKeyboardSentenceDecision> FromJson(const CoreBridge::Json& answer);
};
