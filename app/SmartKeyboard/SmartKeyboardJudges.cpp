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
    if (!scores || scores->size() != static_cast<std::size_t>(words.size())) return std::nullopt;
    return scores;
  } catch (const std::exception&) {
    log_(QStringLiteral("Smart Keyboard: оценщик не ответил"));
    return std::nullopt;
  }
}
