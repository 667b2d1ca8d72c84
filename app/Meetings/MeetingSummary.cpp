/*
 * Turns a meeting transcript into a JSON array of facts and, for presets presented as prose, a
 * connected text composed from those facts. Summarize drives the run: it checks the model and the
 * language route, extracts facts window by window, then classifies, translates, assigns owners,
 * merges, ranks and enriches them before composing. CoreBridge and SummaryProse build the prompts
 * and parse the answers. A model pass over the facts that fails is logged and leaves them as they
 * were. The run's state (lines_, attempt_, series_, contextTokens_) sits in members that Summarize
 * sets first, so one object cannot serve two runs at once.
 */
#include "Meetings/MeetingSummary.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Meetings/SummaryFacts.h"
#include "Meetings/SummaryProse.h"
#include "Translation/LanguageModel.h"

namespace {

using Json = nlohmann::json;

// The attempt name of the passes over finished facts; extraction and prose send the caller's
// attempt_ instead.
const QString First = QStringLiteral("first");
const QString ListAnswer = QStringLiteral("list");

CoreBridge::MeetingLine LineOf(const MeetingTranscriptLine& line) { return {line.Channel, line.Text, line.Speaker}; }

// Positions outside the transcript are dropped silently, so the result can be shorter than the
// list of positions.
QList<CoreBridge::MeetingLine> LinesAt(const QList<MeetingTranscriptLine>& lines, const QList<std::int32_t>& positions) {
  QList<CoreBridge::MeetingLine> picked;
  for (const std::int32_t at : positions) {
    if (at >= 0 && at < lines.size()) picked.append(LineOf(lines[at]));
  }
  return picked;
}

// Uses the same range check as LinesAt, so for the same positions entry i here refers to the line
// that is entry i there. Extract relies on this when it prompts with the lines and parses with the
// refs.
QList<CoreBridge::MeetingLineRef> RefsAt(const QList<MeetingTranscriptLine>& lines, const QList<std::int32_t>& positions) {
  QList<CoreBridge::MeetingLineRef> refs;
  for (const std::int32_t at : positions) {
    if (at >= 0 && at < lines.size()) refs.append({lines[at].Id, lines[at].EndOffset});
  }
  return refs;
}

// A missing or non-string text becomes an empty string instead of an exception, so one malformed
// fact does not stop a pass.
QString TextOf(const Json& fact) {
  const auto text = fact.find("text");
  return text != fact.end() && text->is_string() ? QString::fromStdString(text->get<std::string>()) : QString();
}

bool HasOwner(const Json& fact) {
  const auto owner = fact.find("owner");
  return owner != fact.end() && owner->is_string() && !owner->get<std::string>().empty();
}

// WithOwners calls this before and after filling; the difference is the number of owners added.
qsizetype OwnedCount(const Json& facts) {
  qsizetype owned = 0;
  for (const Json& fact : facts) owned += HasOwner(fact) ? 1 : 0;
  return owned;
}

// Each non-empty text replaces the "text" of the fact at its position; the count replaced. The
// facts change only when every text was written.
qsizetype ReplaceTexts(Json& facts, const QList<qsizetype>& positions, const QStringList& texts) {
  Json replaced = facts;
  qsizetype count = 0;
  // Text i belongs to the fact at positions[i], not to fact i: with positions {2, 5} and texts
  // {"", "x"} only fact 5 changes and the count is 1. A shorter or longer list of texts is cut to
  // the common length.
  for (qsizetype i = 0; i < std::min(texts.size(), positions.size()); ++i) {
    if (texts[i].isEmpty()) continue;
    replaced[positions[i]]["text"] = texts[i].toStdString();
    ++count;
  }
  facts = std::move(replaced);
  return count;
}

}  // namespace

MeetingSummary::MeetingSummary(std::shared_ptr<LanguageModel> model, Log log, IntelligenceModelStore store)
    : model_(std::move(model)), log_(std::move(log)), store_(std::move(store)) {}

QString MeetingSummary::Head(const QString& text) {
  // The CR LF pair comes first in the alternation, so a Windows line break turns into one space
  // and not two.
  static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029\u0085\v\f]"));
  QString head = QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
  // A text of 120 characters stays whole; one of 121 is cut to 120 and gets the ellipsis.
  if (head.size() > 120) head = head.left(120) + QStringLiteral("…");
  return head;
}

// A model's answer retells the meeting, so a log line tells only its size and shape.
QString MeetingSummary::Described(const QString& answer) {
  const QString size = QStringLiteral("%1 знаков").arg(answer.size());
  const QString shape = Shape(answer);
  return shape.isEmpty() ? size : size + QStringLiteral(", ") + shape;
}

// A failure to classify the answer is itself reported as a shape, so the error paths that call
// Described or compare the shape need no guard of their own.
QString MeetingSummary::Shape(const QString& answer) {
  try {
    return CoreBridge::SummaryAnswerShape(answer);
  } catch (const std::exception&) {
    return QStringLiteral("modelFailure");
  }
}

std::int32_t MeetingSummary::MinorImportanceOrDefault() {
  // A negative value means not yet known. Only a non-negative answer is cached, so after an
  // exception, which yields 0 for this call, the next call asks again.
  if (minorImportance_ >= 0) return minorImportance_;
  try {
    const std::int32_t minor = CoreBridge::MinorImportance();
    if (minor >= 0) minorImportance_ = minor;
    return minor;
  } catch (const std::exception&) {
    return 0;
  }
}

// Answer budget for one extraction window: 400 tokens times the multiplier of the chosen detail,
// so 1.5 gives 600. When the detail cannot be read the multiplier is 1 and the budget 400.
std::int32_t MeetingSummary::ExtractionLimit(const QString& detail, const QString& outputLanguage) {
  double multiplier = 1;
  try {
    multiplier = CoreBridge::SummaryDetail(detail, outputLanguage).OutputBudgetMultiplier;
  } catch (const std::exception&) {
    multiplier = 1;
  }
  const double limit = std::trunc(400 * multiplier);
  // The range is checked before the cast because converting a NaN or an out-of-range double to an
  // integer is undefined behaviour. NaN gives 0, a product too large for 32 bits the largest
  // value.
  if (std::isnan(limit)) return 0;
  constexpr auto largest = std::numeric_limits<std::int32_t>::max();
  const bool fits = limit < static_cast<double>(largest) && limit >= static_cast<double>(std::numeric_limits<std::int32_t>::min());
  return fits ? static_cast<std::int32_t>(limit) : largest;
}

void MeetingSummary::Report(const QString& stage, std::int32_t done, std::int32_t total) const {
  if (progress_) progress_(stage, done, total);
}

// An empty answer counts as no answer, so callers test a single condition and then read the reason
// from model_->Refusal(). The same series_ goes with each request of a run, the prose ones
// included.
std::optional<QString> MeetingSummary::Ask(const CoreBridge::PromptPair& prompt, std::int32_t limit,
                                           const QString& attempt) {
  auto answer = model_->Answer(prompt.Instructions, prompt.UserMessage, limit, contextTokens_, ListAnswer, attempt, &series_);
  if (!answer || answer->isEmpty()) return std::nullopt;
  return answer;
}

// Logs the refusal itself, so a pass that gets nothing back simply returns and keeps its facts.
std::optional<QString> MeetingSummary::AskPass(const CoreBridge::PromptPair& prompt, std::int32_t limit,
                                               const QString& unanswered) {
  auto answer = Ask(prompt, limit, First);
  if (!answer) log_(unanswered + model_->Refusal());
  return answer;
}

// Runs one optional pass and turns a std::exception into a log line. It undoes nothing: passes
// stay all-or-nothing because they change a copy, or go through ReplaceTexts, and assign the
// result as the last step that can fail.
void MeetingSummary::Guarded(const QString& failed, const std::function<void()>& pass) const {
  try {
    pass();
  } catch (const std::exception& error) {
    log_(failed + Head(QString::fromUtf8(error.what())));
  }
}

// Builds what the model is shown: each fact's text with the transcript lines its evidence cites.
// There is one entry per fact in the same order, even when no line was found, because the answers
// are matched back by position.
Json MeetingSummary::FactsWithLines(const Json& facts, bool withKinds) const {
  // The pointers lead into lines_, which must not change while the map is in use.
  QHash<QString, const MeetingTranscriptLine*> byId;
  for (const auto& line : lines_) byId.insert(line.Id, &line);  // a later line with the same id counts
  Json shown = Json::array();
  for (const Json& fact : facts) {
    Json cited = Json::array();
    const auto evidence = fact.find("evidence");
    if (evidence != fact.end() && evidence->is_array()) {
      for (const Json& item : *evidence) {
        const auto id = item.is_object() ? item.find("lineID") : item.end();
        // Evidence that is not an object, has no string id or names an unknown line is skipped;
        // the fact itself stays.
        if (id == item.end() || !id->is_string()) continue;
        const MeetingTranscriptLine* line = byId.value(QString::fromStdString(id->get<std::string>()));
        if (line == nullptr) continue;
        // Speaker numbers start at 1 here; zero or less is shown to the model as null.
        cited.push_back({{"channel", line->Channel.toStdString()},
                         {"text", line->Text.toStdString()},
                         {"speaker", line->Speaker > 0 ? Json(line->Speaker) : Json(nullptr)}});
      }
    }
    Json entry{{"text", TextOf(fact).toStdString()}, {"lines", std::move(cited)}};
    if (withKinds) {
      const auto kind = fact.find("kind");
      // A fact without a readable kind is shown as a topic; the fact itself is not changed.
      entry["kind"] = kind != fact.end() && kind->is_string() ? *kind : Json("topic");
    }
    shown.push_back(std::move(entry));
  }
  return shown;
}

// Returns the facts as JSON text, or an empty string with Refusal telling why. Prose is left in
// ComposedProse. Skipped counts the windows that gave no usable answer, plus a failed merge.
QString MeetingSummary::Summarize(const QList<MeetingTranscriptLine>& lines, const QString& sourceLanguage,
                                  const QString& outputLanguage, const QString& detail, const Progress& progress,
                                  const QString& preset, const std::optional<QMap<std::int32_t, QString>>& speakerNames,
                                  const QString& attempt) {
  // Results of an earlier run are cleared before the first early return, so a refused run cannot
  // show the previous run's prose or failure.
  attempt_ = attempt;
  series_ = {};
  Refusal.clear();
  FailureReason.clear();
  Skipped = 0;
  ComposedProse.reset();
  ProseFallback = false;
  ProseVerified = false;
  lines_ = lines;
  progress_ = progress;
  if (lines.isEmpty()) {
    Refusal = QStringLiteral("стенограмма пуста");
    return {};
  }
  const std::optional<QString> chosen = model_->Chosen();
  if (!chosen) {
    Refusal = QStringLiteral("локальной модели нет");
    return {};
  }
  const CoreBridge::SummaryRoute route = CoreBridge::SummaryRouteFor(sourceLanguage, outputLanguage, store_.Installed());
  if (!route.Refusal.isEmpty()) {
    Refusal = route.Refusal;
    return {};
  }
  // The route decides which model fits the language pair and the installed models; another chosen
  // model is refused, not silently replaced.
  if (*chosen != route.Model) {
    Refusal = QStringLiteral("пересказу нужна ") + route.Model + QStringLiteral(", а выбрана ") + *chosen;
    return {};
  }
  // Must be set before the first Ask, which passes it to the model with every request.
  contextTokens_ = route.ContextTokens;
  const QString usedPreset = preset.isEmpty() ? route.Preset : preset;
  const std::int32_t limit = ExtractionLimit(detail, outputLanguage);

  QList<CoreBridge::SummaryWindow> windows;
  QList<CoreBridge::MeetingLine> all;
  for (const auto& line : lines) all.append(LineOf(line));
  try {
    windows = CoreBridge::SummaryWindows(all);
  } catch (const std::exception& error) {
    Refusal = QString::fromUtf8(error.what());
    return {};
  }
  const auto total = static_cast<std::int32_t>(windows.size());
  Json facts = Json::array();
  for (std::int32_t done = 0; done < total; ++done) {
    Report(QStringLiteral("extracting"), done, total);
    // False means the prompt could not be built, and the whole summary ends with Refusal set. A
    // window that merely went unanswered returns true and the loop goes on. With three windows the
    // progress reads 0, 1 and 2 of 3.
    if (!Extract(windows[done], usedPreset, outputLanguage, detail, speakerNames, limit, facts)) return {};
  }

  // These passes work on the raw facts of all windows, so kinds, language and owners are settled
  // before the merge.
  Classify(facts);
  RepairLanguage(facts, outputLanguage);
  facts = WithOwners(facts);

  QString layer;
  try {
    layer = CoreBridge::SummaryMergeFacts(QString(), QString::fromStdString(facts.dump()));
  } catch (const std::exception& error) {
    log_(QStringLiteral("пересказ: факты не влились — ") + Head(QString::fromUtf8(error.what())));
    ++Skipped;
  }
  Json current = SummaryFacts::Current(layer);
  // Ranking must come before enriching, because Enrich reads the importance written here to leave
  // minor facts out.
  Rank(current);
  Enrich(current, outputLanguage);
  Report(QStringLiteral("rendering"), total, total);
  if (current.empty()) {
    Refusal = QStringLiteral("модель не дала ни одного факта");
    return {};
  }
  log_(QStringLiteral("пересказ: %1 фактов").arg(current.size()));
  // The result is taken before composing, so whatever happens to the prose, the caller still gets
  // the facts.
  const QString result = QString::fromStdString(current.dump());
  Compose(result, usedPreset, outputLanguage, detail, contextTokens_, progress);
  return result;
}

// Asks the model about one window and appends the facts found to the shared array. The lines
// before and after go to the prompt as separate arguments, while the refs for parsing cover the
// core lines alone.
bool MeetingSummary::Extract(const CoreBridge::SummaryWindow& window, const QString& preset,
                             const QString& outputLanguage, const QString& detail,
                             const std::optional<QMap<std::int32_t, QString>>& speakerNames, std::int32_t limit,
                             Json& facts) {
  const QList<CoreBridge::MeetingLine> core = LinesAt(lines_, window.Core);
  CoreBridge::PromptPair prompt;
  try {
    prompt = CoreBridge::SummaryPrompt(preset, outputLanguage, detail, core,
                                       speakerNames.value_or(QMap<std::int32_t, QString>{}), true,
                                       LinesAt(lines_, window.Before), LinesAt(lines_, window.After));
  } catch (const std::exception& error) {
    Refusal = QString::fromUtf8(error.what());
    return false;
  }
  const std::optional<QString> answer = Ask(prompt, limit, attempt_);
  if (!answer) {
    log_(QStringLiteral("пересказ: кусок без ответа — ") + model_->Refusal());
    ++Skipped;
    return true;
  }
  const QList<CoreBridge::MeetingLineRef> refs = RefsAt(lines_, window.Core);
  Json parsed;
  try {
    // Both the bridge's parsing and the JSON parsing may throw; either way the window is counted
    // as skipped and its facts are lost, while those of other windows stay.
    parsed = Json::parse(CoreBridge::SummaryParse(*answer, refs, true).toStdString());
  } catch (const std::exception&) {
    log_(QStringLiteral("пересказ: кусок не разобрался, ответ модели не той формы: ") + Described(*answer));
    ++Skipped;
    // This one shape is also passed on through FailureReason, so the caller can tell refused
    // content from a malformed answer.
    if (Shape(*answer) == QStringLiteral("refusedContent")) FailureReason = QStringLiteral("refusedContent");
    return true;
  }
  if (!parsed.is_array()) return true;
  for (Json& fact : SummaryFacts::Living(parsed, refs)) facts.push_back(std::move(fact));
  return true;
}

// Asks for a kind per fact in a single request and writes back those that differ from the present
// ones.
void MeetingSummary::Classify(Json& facts) {
  if (facts.empty()) return;
  const Json shown = FactsWithLines(facts, false);
  Report(QStringLiteral("classifying"), 0, 0);
  Guarded(QStringLiteral("пересказ: определение рода не удалось — "), [&] {
    const auto count = static_cast<std::int32_t>(facts.size());
    // The budget grows with the number of facts: 10 facts give 8 * 10 + 64 = 144 tokens.
    const auto answer = AskPass(CoreBridge::SummaryClassificationPrompt(shown), 8 * count + 64, QStringLiteral("пересказ: рода не определились — "));
    if (!answer) return;
    const QStringList kinds = CoreBridge::SummaryClassificationParse(*answer, count);
    Json changed = facts;
    qsizetype changes = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(kinds.size(), count); ++i) {
      const std::string kind = kinds[i].toStdString();
      // An empty kind means no usable answer for that fact, which keeps its old one; an equal kind
      // is not counted as a change.
      if (kinds[i].isEmpty() || changed[i].value("kind", Json()) == Json(kind)) continue;
      changed[i]["kind"] = kind;
      ++changes;
    }
    facts = std::move(changed);
    if (changes > 0) log_(QStringLiteral("пересказ: рода уточнены у %1 фактов").arg(changes));
  });
}

// Has only the facts in the wrong language translated. If the language check throws, the list
// stays empty and no request is made.
void MeetingSummary::RepairLanguage(Json& facts, const QString& outputLanguage) {
  if (facts.empty()) return;
  QStringList texts;
  for (const Json& fact : facts) texts.append(TextOf(fact));
  QList<qsizetype> wrong;
  Guarded(QStringLiteral("пересказ: проверка языка не удалась — "), [&] {
    for (const std::int32_t at : CoreBridge::SummaryWrongLanguage(texts, outputLanguage)) {
      if (at >= 0 && at < texts.size()) wrong.append(at);
    }
  });
  if (wrong.isEmpty()) return;
  Report(QStringLiteral("classifying"), 0, 0);
  Guarded(QStringLiteral("пересказ: исправление языка не удалось — "), [&] {
    QStringList wrongTexts;
    for (const qsizetype at : wrong) wrongTexts.append(texts[at]);
    const auto count = static_cast<std::int32_t>(wrong.size());
    const auto answer = AskPass(CoreBridge::SummaryFactTranslationPrompt(wrongTexts, outputLanguage), 120 * count + 64, QStringLiteral("пересказ: язык фактов не исправлен — "));
    if (!answer) return;
    // Translation i answers wrongTexts[i], and wrong[i] leads back to the fact it came from. Empty
    // translations leave the old text, so the logged count can be below the number asked for.
    const qsizetype replaced = ReplaceTexts(facts, wrong, CoreBridge::SummaryFactTranslationParse(*answer, count));
    log_(QStringLiteral("пересказ: язык исправлен у %1 из %2 фактов").arg(replaced).arg(count));
  });
}

Json MeetingSummary::WithOwners(const Json& facts) const {
  // Starts as a copy of the input, so the facts come back unchanged when filling throws.
  Json filled = facts;
  Guarded(QStringLiteral("пересказ: исполнители не проставлены — "), [&] {
    QList<CoreBridge::SaidBy> saidBy;
    for (const auto& line : lines_) saidBy.append({line.Id, line.Channel, line.Speaker});
    filled = CoreBridge::SummaryOwnersFilled(facts, saidBy);
    const qsizetype added = OwnedCount(filled) - OwnedCount(facts);
    if (added > 0) log_(QStringLiteral("пересказ: исполнитель проставлен у %1 задач").arg(added));
  });
  return filled;
}

// Writes an importance score into the facts. Kinds are shown along with the texts here, unlike in
// the classification and enrichment passes.
void MeetingSummary::Rank(Json& facts) {
  if (facts.empty()) return;
  const Json shown = FactsWithLines(facts, true);
  Report(QStringLiteral("ranking"), 0, 0);
  Guarded(QStringLiteral("пересказ: оценка важности не удалась — "), [&] {
    const auto count = static_cast<std::int32_t>(facts.size());
    const auto answer = AskPass(CoreBridge::SummaryImportancePrompt(shown), 8 * count + 64, QStringLiteral("пересказ: важность не оценена — "));
    if (!answer) return;
    const auto scores = CoreBridge::SummaryImportanceParse(*answer, shown);
    const std::int32_t minor = MinorImportanceOrDefault();
    Json ranked = facts;
    qsizetype minors = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(scores.size(), count); ++i) {
      // A fact without a score gets no importance from this pass, and Enrich then treats it as
      // worth refining.
      if (!scores[i]) continue;
      ranked[i]["importance"] = *scores[i];
      // The threshold itself counts as minor: were it 2, scores 1 and 2 would be counted and 3
      // not.
      minors += *scores[i] <= minor ? 1 : 0;
    }
    facts = std::move(ranked);
    log_(QStringLiteral("пересказ: важность оценена, мелочью названо %1 фактов").arg(minors));
  });
}

void MeetingSummary::Enrich(Json& facts, const QString& outputLanguage) {
  if (facts.empty()) return;
  const std::int32_t minor = MinorImportanceOrDefault();
  QList<qsizetype> selected;
  Json chosen = Json::array();
  for (qsizetype i = 0; i < static_cast<qsizetype>(facts.size()); ++i) {
    const Json importance = facts[i].value("importance", Json());
    // Only a numeric importance at or below the threshold leaves a fact out. With a threshold of 2
    // and importances 1, none and 4, selected is {1, 2}, and the first refined text goes back to
    // fact 1.
    if (importance.is_number() && importance.get<double>() <= minor) continue;
    selected.append(i);
    chosen.push_back(facts[i]);
  }
  if (selected.isEmpty()) return;
  const Json shown = FactsWithLines(chosen, false);
  Report(QStringLiteral("enriching"), 0, 0);
  Guarded(QStringLiteral("пересказ: уточнение фактов не удалось — "), [&] {
    const auto count = static_cast<std::int32_t>(selected.size());
    const auto answer = AskPass(CoreBridge::SummaryEnrichPrompt(shown, outputLanguage), 120 * count + 64, QStringLiteral("пересказ: факты не уточнены — "));
    if (!answer) return;
    const qsizetype replaced = ReplaceTexts(facts, selected, CoreBridge::SummaryEnrichParse(*answer, shown));
    log_(QStringLiteral("пересказ: уточнено %1 из %2 фактов").arg(replaced).arg(count));
  });
}

// Composes prose from the finished facts in at most two attempts. It has no return value: the
// outcome is in ComposedProse, ProseVerified and ProseFallback.
void MeetingSummary::Compose(const QString& currentFactsText, const QString& preset, const QString& language,
                             const QString& detail, std::int32_t contextTokens, const Progress& progress) {
  const auto report = [&](const QString& stage, std::int32_t done, std::int32_t total) {
    if (progress) progress(stage, done, total);
  };
  std::optional<QString> shape;
  try {
    const CoreBridge::SummaryFormDetailsRecord form = CoreBridge::SummaryFormDetails(preset);
    if (form.Presentation == QStringLiteral("prose")) shape = form.ProseShape;
  } catch (const std::exception& error) {
    log_(QStringLiteral("форма пересказа не прочиталась: ") + QString::fromUtf8(error.what()));
    return;
  }
  // A preset not presented as prose ends here without ProseFallback, since no prose was wanted.
  if (!shape) return;
  const QList<SummaryProse::Fact> facts = SummaryProse::FactsOf(currentFactsText);
  if (facts.isEmpty()) return;
  report(QStringLiteral("composing"), 0, 0);
  std::optional<SummaryProse::Composed> kept;
  bool verified = false;
  // The second attempt runs only if the first gave no answer, did not parse or did not pass
  // validation.
  for (std::int32_t attempt = 1; attempt <= 2 && !verified; ++attempt) {
    report(QStringLiteral("rendering"), attempt - 1, 2);
    std::pair<QString, QString> prompt;
    try {
      prompt = SummaryProse::Prompt(facts, language, detail, *shape);
    } catch (const std::exception& error) {
      log_(QStringLiteral("проза: инструкция не собралась — ") + QString::fromUtf8(error.what()));
      return;
    }
    const auto answer =
        model_->Answer(prompt.first, prompt.second, 1400, contextTokens, QStringLiteral("prose"), attempt_, &series_);
    if (!answer || answer->isEmpty()) {
      log_(QStringLiteral("проза: попытка %1 без ответа — ").arg(attempt) + model_->Refusal());
      continue;
    }
    const std::optional<SummaryProse::Composed> parsed = SummaryProse::Parse(*answer, facts, *shape);
    if (!parsed) {
      log_(QStringLiteral("проза: попытка %1, ответ не той формы: ").arg(attempt) + Described(*answer));
      continue;
    }
    // Kept before validation, so prose with remarks is still used when nothing better comes. A
    // later parsed attempt replaces it; an unanswered or malformed one does not.
    kept = parsed;
    try {
      const QStringList problems = SummaryProse::Validate(*parsed, facts, language);
      verified = problems.isEmpty();
      // The problems quote the meeting's words, so the log counts them instead.
      if (!verified) log_(QStringLiteral("проза: попытка %1 — замечаний: %2").arg(attempt).arg(problems.size()));
    } catch (const std::exception& error) {
      // A check that throws counts as not passed: the text stays kept but unverified, and another
      // attempt follows if one is left.
      verified = false;
      log_(QStringLiteral("проза: проверка не удалась — ") + QString::fromUtf8(error.what()));
    }
  }
  // Reached when no attempt gave prose that parsed; ProseFallback tells the caller to show the
  // facts instead.
  if (!kept) {
    log_(QStringLiteral("проза: модель не дала связного текста — остаются факты"));
    ProseFallback = true;
    return;
  }
  ComposedProse = SummaryProse::ToJson(*kept);
  ProseVerified = verified;
  report(QStringLiteral("rendering"), 2, 2);
  log_(QStringLiteral("проза: %1 единиц, ").arg(kept->Units.size()) +
       (verified ? QStringLiteral("проверена") : QStringLiteral("не проверена")));
}
