/*
 * Passes a text through a chain of checks around a single model call: style instruction from the
 * core, admission, the model's answer, the core's verdict on it, then two language checks. The
 * first step that fails sets `Refusal` and returns the input. Only an answer that passes them all
 * is returned, trimmed.
 */
#include "Translation/StyleRewriter.h"

#include <QtCore/QTextBoundaryFinder>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/CoreRefusedException.h"
#include "Translation/LanguageModel.h"

namespace {

constexpr std::int32_t RewriteTokens = 800;

// User-perceived characters: a combining sequence or an emoji counts once.
std::int32_t TextElements(const QString& text) {
  // The finder starts at 0 and stops once per grapheme: "e" followed by U+0301 and then "a" gives
  // two stops, so the count is 2.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  std::int32_t count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

// A text field of the outcome record; empty when absent or not a text.
QString OutcomeText(const CoreBridge::Json& result, const char* key) {
  if (!result.is_object()) return {};
  const auto field = result.find(key);
  return field != result.end() && field->is_string() ? QString::fromStdString(field->get<std::string>()) : QString();
}

}  // namespace

// One character from U+0400 to U+04FF is enough, so a mostly Latin answer with a single Russian
// word passes.
bool StyleRewriter::HasCyrillic(const QString& text) {
  for (const QChar character : text) {
    if (character.unicode() >= 0x0400 && character.unicode() <= 0x04FF) return true;
  }
  return false;
}

QString StyleRewriter::Rewrite(const QString& text, const QString& tone, const QString& language, const QString& flavor) {
  // Cleared first, so that blank text or the tone "none" does not return with the reason of an
  // earlier call.
  Refusal.clear();
  if (text.trimmed().isEmpty() || tone == QLatin1String("none")) return text;
  if (!model_.Chosen()) {
    Refusal = QStringLiteral("локальной модели нет");
    return text;
  }
  QString instruction;
  try {
    // No flavour is an empty one to the core.
    instruction = CoreBridge::StyleInstruction(language, tone, flavor.isNull() ? QStringLiteral("") : flavor);
  } catch (const CoreRefusedException& failure) {
    Refusal = AppLog::Loggable(failure);
    return text;
  }
  // Text and instruction are counted together, since both go to the model. A null string means
  // admitted; an empty one that is not null still refuses, hence `isNull` below.
  const QString admission = CoreBridge::LocalEngineAdmission(model_.Chosen().has_value(), TextElements(text + instruction));
  if (!admission.isNull()) {
    Refusal = admission;
    return text;
  }
  const std::optional<QString> answer =
      model_.Answer(instruction, text, RewriteTokens, 0, QStringLiteral("prose"), QStringLiteral("first"));
  const bool answered = answer && !answer->isEmpty();
  // The core is asked even when the model gave nothing: the outcome is then "failed" with an empty
  // answer, and the core may supply the reason.
  const CoreBridge::Json result = CoreBridge::LocalEngineOutcome(
      answered ? QStringLiteral("ok") : QStringLiteral("failed"), answer.value_or(QString()), false, false, text);
  if (OutcomeText(result, "kind") != QLatin1String("rewritten")) {
    const QString reason = OutcomeText(result, "reason");
    // The core's reason wins; the model's own is used when the core gives none.
    Refusal = reason.isEmpty() ? model_.Refusal() : reason;
    return text;
  }
  // Keeps the dereferences of `answer` below valid even if the core says "rewritten" for a missing
  // answer.
  if (!answered) {
    Refusal = model_.Refusal();
    return text;
  }
  if (language == QLatin1String("ru") && !HasCyrillic(*answer)) {
    Refusal = QStringLiteral("ответ вернулся не по-русски");
    return text;
  }
  // A core refusal in this check counts as a failed rewrite, whereas one from the admission or
  // outcome request above leaves the method.
  try {
    if (CoreBridge::LanguageSwitched(text, *answer)) {
      Refusal = QStringLiteral("стилизация сменила язык");
      return text;
    }
  } catch (const CoreRefusedException& failure) {
    Refusal = AppLog::Loggable(failure);
    return text;
  }
  return answer->trimmed();
}
