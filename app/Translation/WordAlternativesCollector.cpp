/*
 * Collects translations of a word in two pool jobs run one after the other, with control returning
 * to the Collect coroutine in between. The number in generation_ ties the steps together: each
 * Collect takes a new one, and a step that finds a different number gives up. Merged and Checked
 * run on pool threads through a captured this, so the collector must outlive its running jobs.
 */
#include "Translation/WordAlternativesCollector.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QtConcurrent/QtConcurrent>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/UsageAndMaintenance.h"
#include "Translation/DictationTranslator.h"

namespace {

using Json = CoreBridge::Json;

std::string Utf8(const QString& text) { return text.toStdString(); }

// Runs `work` on the pool; its failure comes back with the answer instead of staying in the pool.
QFuture<std::pair<Json, std::exception_ptr>> OnPool(std::function<Json()> work) {
  return QtConcurrent::run([work = std::move(work)]() -> std::pair<Json, std::exception_ptr> {
    try {
      return {work(), nullptr};
    } catch (...) {
      return {Json(), std::current_exception()};
    }
  });
}

// Counterpart of OnPool on the awaiting side: it rethrows the stored exception with its original
// type, so callers of Collect can catch it as if the work had run in place.
Json Taken(std::pair<Json, std::exception_ptr> answer) {
  if (answer.second) std::rethrow_exception(answer.second);
  return std::move(answer.first);
}

}  // namespace

WordAlternativesCollector::WordAlternativesCollector(std::shared_ptr<DictationTranslator> translator,
                                                     SpellCheck spellCheck, std::chrono::milliseconds pause)
    : translator_(std::move(translator)), spellCheck_(std::move(spellCheck)), pause_(pause) {
  if (!spellCheck_) spellCheck_ = &WindowsSpellChecker::Check;
}

QCoro::Task<std::optional<Json>> WordAlternativesCollector::Collect(QString word, QString from, QString to,
                                                                    FirstStage first) {
  // One increment both outdates earlier requests and names this one. If a second call comes during
  // the first one's pause, the number goes from 1 to 2; the first wakes, finds 2 instead of 1 and
  // ends before translating.
  const int generation = ++generation_;
  co_await QCoro::sleepFor(pause_);
  if (!Current(generation)) co_return std::nullopt;
  const std::function<Json()> merge = [this, word, from, to] { return Merged(word, from, to); };
  const Json rows = Taken(co_await OnPool(merge));
  if (!Current(generation)) co_return std::nullopt;
  if (first) first(rows);
  // Checked again because the callback itself may have started another collection or called
  // Abandon.
  if (!Current(generation)) co_return std::nullopt;
  const std::function<Json()> check = [this, word, from, to, rows, generation] {
    return Checked(word, from, to, rows, generation);
  };
  const Json checked = Taken(co_await OnPool(check));
  // Null means Checked gave up midway; the second test covers a request that arrived after it had
  // finished.
  if (checked.is_null() || !Current(generation)) co_return std::nullopt;
  co_return checked;
}

Json WordAlternativesCollector::Merged(const QString& word, const QString& from, const QString& to) const {
  DictationTranslator::Outcome outcome;
  const QString plain = translator_->Translate(word, to, {from}, outcome);
  CoreBridge::Request candidates = CoreBridge::Request::array();
  for (const Ct2Translator::Variant& variant : translator_->TranslateVariants(word, from, to)) {
    candidates.push_back({{"text", Utf8(variant.Text)}, {"score", variant.Score}, {"source", "marian"}});
  }
  // When the plain translation reports a message, its text is dropped and "first" is sent empty,
  // while the variants still go to the merge.
  return CoreBridge::WordAlternativesMerge({{"word", Utf8(word)},
                                            {"from", Utf8(from)},
                                            {"to", Utf8(to)},
                                            {"first", outcome.Message.isEmpty() ? Utf8(plain) : std::string()},
                                            {"candidates", std::move(candidates)}});
}

// Null once the request is no longer current.
Json WordAlternativesCollector::Checked(const QString& word, const QString& from, const QString& to, const Json& rows,
                                        int generation) const {
  const WindowsSpellChecker::Result spelling = spellCheck_(word, from);
  if (!spelling.Known) AppLog::Note(QStringLiteral("варианты слова: орфография ") + from + QStringLiteral(" недоступна"));
  QStringList texts;
  // A row without a text still adds an empty string, so position i in the batch stays row i.
  for (const Json& row : rows) texts.append(QString::fromStdString(row.value("text", std::string())));
  // The languages are reversed here, and the predicate lets the batch stop once a newer request
  // exists.
  const QList<QList<Ct2Translator::Variant>> reverse =
      translator_->TranslateVariantsBatch(texts, to, from, [this, generation] { return !Current(generation); });
  if (!Current(generation)) return Json();
  CoreBridge::Request checkedRows = CoreBridge::Request::array();
  for (qsizetype i = 0; i < static_cast<qsizetype>(rows.size()); ++i) {
    if (!Current(generation)) return Json();
    Json back = Json::array();
    // Results are matched to rows by position, so they are used only when the counts agree.
    // Otherwise each row goes on with an empty "reverse" list instead of another row's
    // translations.
    if (reverse.size() == static_cast<qsizetype>(rows.size())) {
      // At most ReverseTexts entries are kept: six variants give four, two give two.
      for (const Ct2Translator::Variant& variant : reverse[i].mid(0, ReverseTexts)) back.push_back(Utf8(variant.Text));
    }
    checkedRows.push_back({{"row", rows[static_cast<std::size_t>(i)]}, {"reverse", std::move(back)}});
  }
  Json guesses = Json::array();
  for (const QString& guess : spelling.Guesses) guesses.push_back(Utf8(guess));
  // "known" has three states: true, false, and null when the spell checker gave no verdict for the
  // language.
  return CoreBridge::WordAlternativesCheck({{"word", Utf8(word)},
                                            {"from", Utf8(from)},
                                            {"to", Utf8(to)},
                                            {"rows", std::move(checkedRows)},
                                            {"spelling",
                                             {{"known", spelling.Known ? CoreBridge::Request(*spelling.Known) : CoreBridge::Request(nullptr)},
                                              {"guesses", std::move(guesses)}}}});
}
