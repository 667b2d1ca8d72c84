/*
 * Puts questions to the local model and reduces its answers to one choice or none. A cold model, a
 * failed call and an unusable answer all end as none, so callers need a single fallback.
 */
#include "SmartKeyboard/SmartKeyboardJudges.h"

#include <exception>

std::optional<QString> SmartKeyboardLayoutJudge::Choose(SmartKeyboardCore& core, const QString& a, const QString& b) {
  if (!isWarm_()) return std::nullopt;
  try {
    const CoreBridge::Json question = core.JudgeQuestion(a, b);
    const QString answer = ask_(QString::fromStdString(question.value("instruction", std::string())),
                                QString::fromStdString(question.value("text", std::string())));
    const auto choice = core.JudgeChoice(answer);
    if (!choice) return std::nullopt;
    // The core names its choice in lower case, while callers compare with "A" and "B".
    return choice->toUpper();
  } catch (const std::exception&) {
    log_(QStringLiteral("Smart Keyboard: судья не ответил"));
    return std::nullopt;
  }
}

std::optional<std::vector<double>> TypoScorer::Scores(const QString& left, const QStringList& words) {
  if (words.isEmpty() || !isWarm_()) return std::nullopt;
  try {
    auto scores = score_(left, words);
    // Scores are matched to words by position, so a different count could credit the wrong word.
    if (!scores || scores->size() != static_cast<std::size_t>(words.size())) return std::nullopt;
    return scores;
  } catch (const std::exception&) {
    log_(QStringLiteral("Smart Keyboard: оценщик не ответил"));
    return std::nullopt;
  }
}

std::optional<QString> SmartKeyboardScoringTypoJudge::Choose(const QString& before, const QStringList& options,
                                                            const QString& after) {
  if (options.size() < 2) return std::nullopt;
  QStringList phrases;
  for (const QString& option : options) {
    // Nothing is put between the two, so `after` must bring its own leading space: "cat" and " sat
    // " give "cat sat" once the end is trimmed.
    QString phrase = option + after;
    while (!phrase.isEmpty() && phrase.back().isSpace()) phrase.chop(1);
    phrases << phrase;
  }
  const auto scores = scorer_.Scores(before, phrases);
  if (!scores) return std::nullopt;
  // Scores of -3, -2 and -2 choose the second option; -2 and -2 keep the first and return none.
  std::size_t best = 0;
  for (std::size_t i = 1; i < scores->size(); ++i) {
    if ((*scores)[i] > (*scores)[best]) best = i;
  }
  if (best == 0) return std::nullopt;
  return options[static_cast<qsizetype>(best)];
}
