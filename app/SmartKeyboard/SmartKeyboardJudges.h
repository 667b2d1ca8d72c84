#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "SmartKeyboard/SmartKeyboardCore.h"

using SmartKeyboardLog = std::function<void(const QString& note)>;

// The local judge model, asked which of two readings of a word the user meant. A judge that is not
// warm is not waited for: the question is not asked and the word is kept.
class SmartKeyboardLayoutJudge {
 public:
  using Ask = std::function<QString(const QString& systemText, const QString& userText)>;
  SmartKeyboardLayoutJudge(std::function<bool()> isWarm, Ask ask, SmartKeyboardLog log)
      : isWarm_(std::move(isWarm)), ask_(std::move(ask)), log_(std::move(log)) {}
  // "A" (as typed) or "B" (the other reading); none when the judge is cold or gives no choice.
  std::optional<QString> Choose(SmartKeyboardCore& core, const QString& a, const QString& b);

 private:
  std::function<bool()> isWarm_;
  Ask ask_;
  SmartKeyboardLog log_;
};

// The local model's scores of candidate words after the text to their left (larger is likelier).
class TypoScorer {
 public:
  using Score = std::function<std::optional<std::vector<double>>(const QString& left, const QStringList& words)>;
  TypoScorer(QString modelId, std::function<bool()> isWarm, Score score, SmartKeyboardLog log)
      : modelId_(std::move(modelId)), isWarm_(std::move(isWarm)), score_(std::move(score)), log_(std::move(log)) {}
  const QString& ModelId() const { return modelId_; }
  // None when the model is cold, fails, or answers another number of scores than words.
  std::optional<std::vector<double>> Scores(const QString& left, const QStringList& words);

 private:
  QString modelId_;
  std::function<bool()> isWarm_;
  Score score_;
  SmartKeyboardLog log_;
};

// Settles a typo recheck with the scorer: each option, followed by the text typed after it, is
// scored after the text before it, and the likeliest one is chosen.
class SmartKeyboardScoringTypoJudge {
 public:
  explicit SmartKeyboardScoringTypoJudge(TypoScorer& scorer) : scorer_(scorer) {}
  // The first option is the word as the text holds it now: another one is chosen only when it
  // scores strictly better. None when the first stays, or the scorer is cold or fails.
  std::optional<QString> Choose(const QString& before, const QStringList& options, const QString& after);

 private:
  TypoScorer& scorer_;
};
