/*
 * Puts the active terms into recognised text by one of two routes: the judge model's improver, or
 * a plain dictionary substitution that asks nothing. Improve picks the route from the judge's
 * state, while the two static functions read the choices in force from the settings answers and
 * hand them to the term preset store.
 */
#include "Shell/Dictation/DictationTerms.h"

#include "Foundation/AppLog.h"
#include "Foundation/Stores/TermPresetStore.h"
#include "Shell/Dictation/DictationSettingsAnswers.h"
#include "Translation/LanguageModel.h"
#include "Translation/TermImprover.h"

QString DictationTerms::Improve(const QString& text) const {
  if (!with_.Repairs()) return text;
  const CoreBridge::Json terms = with_.ActiveTerms();
  if (!terms.is_array() || terms.empty()) return text;
  // The shared pointer keeps the model alive for the whole call, since `judge` is only a reference
  // into it.
  const std::shared_ptr<LanguageModel> held = with_.Judge();
  LanguageModel& judge = *held;
  if (judge.Chosen()) {
    // A judge that is not warm is still passed on when the text raises no questions.
    if (!TermImprover::HasQuestions(text, terms) || judge.IsWarm()) {
      return TermImprover(judge, [](const QString& line) { AppLog::Note(line); }).Improved(text, terms);
    }
    AppLog::Note(QStringLiteral("надиктовка: модель судьи не в памяти — термины словарём без вопросов, модель поднимаю"));
    judge.Prewarm();
  }
  return with_.SubstituteBlindly(text);
}

CoreBridge::Json DictationTerms::ActiveTermsOf(const DictationSettingsAnswers& answers) {
  return TermPresetStore().ActiveTermList(answers.termPreset().value_or(QString()), answers.TermLanguage(),
                                          answers.includesGeneral());
}

QString DictationTerms::SubstitutedTermsOf(const QString& text, const DictationSettingsAnswers& answers) {
  if (text.isEmpty()) return text;
  return TermPresetStore().SubstituteBlindly(text, answers.termPreset().value_or(QString()), answers.TermLanguage(),
                                             answers.includesGeneral());
}
