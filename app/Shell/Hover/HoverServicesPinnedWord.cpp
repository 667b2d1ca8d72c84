/*
 * Shows one word and its alternatives in the pinned translation window. ShowPinnedWord announces
 * the word, starts a collection, puts the first-stage rows in the window while the search goes on,
 * and finally replaces them with the text AlternativesText builds from the answer. Two counters,
 * compared in PinnedWordCurrent, decide whether a result that arrives late may still touch the
 * window.
 */
#include <QtCore/QPointer>

#include "Foundation/AppLog.h"
#include "Shell/Hover/HoverServices.h"
#include "Speech/FailureTypeName.h"
#include "Translation/WordAlternativesCollector.h"
#include "Translation/Windows/PinnedTranslationWindow.h"

namespace {

// A missing key and a value of another type both give an empty string, so callers treat a
// malformed field as an absent one.
QString TextOf(const CoreBridge::Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// Entries that are not strings are skipped, so the list can be shorter than the array.
QStringList TextsOf(const CoreBridge::Json& object, const char* key) {
  QStringList texts;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return texts;
  for (const CoreBridge::Json& text : *found) {
    if (text.is_string()) texts.append(QString::fromStdString(text.get<std::string>()));
  }
  return texts;
}

}  // namespace

// The QPointer turns null when its window is destroyed. If word 4 is still being collected when
// word 5 is asked for, the results of 4 fail the comparison and are dropped.
bool HoverServices::PinnedWordCurrent(const QPointer<PinnedTranslationWindow>& window, int wordGeneration,
                                      int generation) const {
  return window && window == pinned_.get() && wordGeneration == wordGeneration_ && generation == pinnedGeneration_;
}

// Does nothing before the first word, as the collector is made only then. The counters stay as
// they are.
void HoverServices::AbandonPinnedWord() {
  if (collector_) collector_->Abandon();
}

QString HoverServices::AlternativesText(const CoreBridge::Json& answer) const {
  const auto text = [this](const QString& key) { return strings_.Current().get_Item(key); };
  QStringList lines;
  const QStringList guesses = TextsOf(answer, "guesses");
  if (!guesses.isEmpty()) lines.append(text(QStringLiteral("hover.word.typoGuesses")).arg(guesses.join(QStringLiteral(", "))));
  const QString warning = TextOf(answer, "warning");
  // The warning's own value ends the string key: "x" would look up "hover.word.x".
  if (!warning.isEmpty()) lines.append(text(QStringLiteral("hover.word.") + warning));
  const auto rows = answer.find("rows");
  if (rows != answer.end() && rows->is_array()) {
    for (const CoreBridge::Json& row : *rows) {
      if (!row.is_object()) continue;
      const auto written = row.find("row");
      // A nested "row" object takes precedence for the text; "state" and "reverse" are read from
      // the outer row either way.
      const QString alternative = written != row.end() && written->is_object() ? TextOf(*written, "text") : TextOf(row, "text");
      const QString state = TextOf(row, "state");
      // Any other state, a missing one included, is labelled unconfirmed.
      const QString label = state == QLatin1String("matched") ? text(QStringLiteral("hover.word.confirmed"))
                            : state == QLatin1String("copy")  ? text(QStringLiteral("hover.word.untranslated"))
                                                              : text(QStringLiteral("hover.word.unconfirmed"));
      // For the text "house" with the reverse list "дом", "здание", the line is "house — ", the
      // back-translation string filled with "дом, здание", a space and the label.
      lines.append(alternative + QStringLiteral(" — ") +
                   text(QStringLiteral("hover.word.backTranslation")).arg(TextsOf(row, "reverse").join(QStringLiteral(", "))) +
                   QLatin1Char(' ') + label);
    }
  }
  return lines.join(QLatin1Char('\n'));
}

QCoro::Task<> HoverServices::ShowPinnedWord(QString word, bool fromTranslation) {
  // Counted before the window is checked, so even a call without a window makes earlier
  // collections stale.
  const int wordGeneration = ++wordGeneration_;
  const int generation = pinnedGeneration_;
  if (!pinned_) co_return;
  const QPointer<PinnedTranslationWindow> window(pinned_.get());
  pinned_->TranslatingWord(word);
  if (!collector_) collector_ = std::make_shared<WordAlternativesCollector>(with_.Translator);
  // A copy of its own keeps the collector alive across the await, whatever happens to the member.
  const std::shared_ptr<WordAlternativesCollector> collector = collector_;
  const CoreBridge::LanguageDirection stored = HoverDirection();
  // With a stored direction of ru to en, a word picked from the translation is English, so it is
  // looked up from en to ru.
  const QString from = fromTranslation ? stored.To : stored.From;
  const QString to = fromTranslation ? stored.From : stored.To;
  const WordAlternativesCollector::FirstStage searching = [this, window, wordGeneration, generation](const CoreBridge::Json& rows) {
    if (!PinnedWordCurrent(window, wordGeneration, generation)) return;
    QStringList lines{strings_.Current().get_Item(QStringLiteral("hover.word.searching"))};
    for (const CoreBridge::Json& row : rows) {
      if (row.is_object()) lines.append(TextOf(row, "text"));
    }
    pinned_->ShowAlternatives(lines.join(QLatin1Char('\n')));
  };
  std::optional<CoreBridge::Json> answer;
  try {
    answer = co_await collector->Collect(word, from, to, searching);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("варианты слова: ") + FailureTypeName(failure));
    // A failure is logged in any case, but only the current word is shown again, with no text
    // beside it.
    if (PinnedWordCurrent(window, wordGeneration, generation)) pinned_->ShowWord(word, QString());
    co_return;
  }
  if (!answer || !PinnedWordCurrent(window, wordGeneration, generation)) co_return;
  const QString text = AlternativesText(*answer);
  pinned_->ShowWord(word, text);
  // The text is empty when the answer had no guesses, warning or usable rows; the window then says
  // that the translation failed.
  pinned_->ShowAlternatives(text.isEmpty() ? strings_.Current().get_Item(QStringLiteral("hover.pinned.translationFailed")) : text);
  if (HoverAutoPronounce()) {
    // Whatever is still being spoken ends before the new word. A superseded word never gets this
    // far.
    speaker_.Stop();
    Speak(word);
  }
}
