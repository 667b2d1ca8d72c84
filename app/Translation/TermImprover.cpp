/*
 * Turns the core's plan of term fixes into an edited text. `Improved` applies the certain fixes in
 * one go, then walks through the questions, asking the model about each and applying it on a yes.
 * The helpers catch their own failures and fall back to "no", the unchanged text or a zero limit,
 * so one failed step does not undo earlier ones.
 */
#include "Translation/TermImprover.h"

#include <stdexcept>

#include "Foundation/AppLog.h"
#include "Translation/LanguageModel.h"

namespace {

// Null counts as a caller's mistake, while an empty array simply means there is nothing to do. Any
// other shape goes on to the core.
void RequireTerms(const CoreBridge::Json& terms) {
  if (terms.is_null()) throw std::invalid_argument("terms");
}

bool EmptyTerms(const CoreBridge::Json& terms) { return terms.is_array() && terms.empty(); }

}  // namespace

// Makes the same plan as `Improved` but asks no model, so it can tell beforehand whether the judge
// will be needed.
bool TermImprover::HasQuestions(const QString& text, const CoreBridge::Json& terms) {
  RequireTerms(terms);
  if (text.isEmpty() || EmptyTerms(terms)) return false;
  try {
    return !CoreBridge::PlanTermFixes(terms, text).Questions.isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

QString TermImprover::Improved(const QString& text, const CoreBridge::Json& terms) {
  RequireTerms(terms);
  if (text.isEmpty() || EmptyTerms(terms)) return text;
  CoreBridge::TermFixPlan plan;
  try {
    plan = CoreBridge::PlanTermFixes(terms, text);
  } catch (const std::exception& failure) {
    log_(QStringLiteral("термины: разбор не вышел — ") + AppLog::Loggable(failure));
    return text;
  }
  if (plan.Certain.isEmpty() && plan.Questions.isEmpty()) return text;
  // Certain fixes go in first, so the judge sees each doubtful word in a text that already holds
  // them and any fix confirmed before it.
  QString result = Apply(plan.Certain, text);
  const std::int32_t limit = JudgeTimeoutSeconds();
  const auto start = now_();
  for (const CoreBridge::TermFix& question : plan.Questions) {
    // Checked between questions, so a running one is not cut short. With a limit of 10 and answers
    // at 4, 9 and 14 seconds, the third is still used and a fourth is not asked. A limit of 0
    // stops before the first.
    if (now_() - start >= std::chrono::seconds(limit)) {
      log_(QStringLiteral("термины: срок судьи %1 с вышел — остальные спорные слова как сказаны").arg(limit));
      break;
    }
    if (Agrees(question, result)) result = Apply({question}, result);
  }
  if (result != text) log_(QStringLiteral("термины: подставлено, %1 наверняка").arg(plan.Certain.size()));
  return result;
}

// Silence from the model and any standard exception both count as a no, which leaves the heard
// words in place.
bool TermImprover::Agrees(const CoreBridge::TermFix& question, const QString& text) {
  try {
    const CoreBridge::TermJudgeQuestion asking = CoreBridge::TermJudgeAsking(question.Heard, question.Write, text);
    const CoreBridge::TermJudgeLimitsRecord limits = CoreBridge::TermJudgeLimits();
    const std::optional<QString> answer = judge_.Answer(asking.Instruction, asking.Question, limits.MaximumAnswerTokens, 0,
                                                        QStringLiteral("list"), QStringLiteral("first"));
    if (!answer) {
      // The heard words are the user's own: the log keeps their length only.
      log_(QStringLiteral("термины: модель промолчала про спорное место в %1 знаков — ").arg(question.Heard.size()) +
           judge_.Refusal());
      return false;
    }
    return CoreBridge::TermJudgeAgrees(*answer);
  } catch (const std::exception& failure) {
    log_(QStringLiteral("термины: спросить не вышло — ") + AppLog::Loggable(failure));
    return false;
  }
}

// On failure the text comes back as it was passed in, so fixes applied by earlier calls remain.
QString TermImprover::Apply(const QList<CoreBridge::TermFix>& fixes, const QString& text) {
  try {
    return CoreBridge::ReplacementsApply(fixes, text);
  } catch (const std::exception& failure) {
    log_(QStringLiteral("термины: подстановка не вышла — ") + AppLog::Loggable(failure));
    return text;
  }
}

std::int32_t TermImprover::JudgeTimeoutSeconds() {
  try {
    return CoreBridge::TermJudgeLimits().TimeoutSeconds;
  } catch (const std::exception& failure) {
    log_(QStringLiteral("термины: срок судьи не прочитан — ") + AppLog::Loggable(failure));
    // Zero makes `Improved` skip all questions while keeping the certain fixes.
    return 0;
  }
}
