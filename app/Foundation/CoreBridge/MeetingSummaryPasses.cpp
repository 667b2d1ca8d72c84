/*
 * Wraps the steps that turn meeting lines into summary facts: counting tokens, choosing a model
 * route, cutting windows, extracting and merging facts, then inferring owners and ranking,
 * enriching, classifying and translating. Most model steps come as a pair, one function building
 * the prompt and one parsing the model's reply; running the model in between is left to the
 * caller. The functions share no state, so the caller carries the facts from step to step and must
 * give a parser the input that matches its prompt. The helpers at the top set how null, absent and
 * mistyped values are treated.
 */
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// A required fact array given by the caller; null is an argument error.
const Json& FactsArgument(const Json& facts) {
  // A default-constructed Json is null and throws here, while an empty array is accepted. The same
  // reference is returned, without a copy, so the check can sit inside a request expression.
  if (facts.is_null()) throw std::invalid_argument("facts");
  return facts;
}

// Integers of an array in order, JSON null skipped; anything but an array gives none.
QList<std::int32_t> Indexes(const Json& object, const char* key, const QString& entry, const std::string& request) {
  // Skipping nulls closes the gaps: [4, null, 5] becomes [4, 5]. That suits a set of indexes but
  // not a list whose positions matter, for which NullableList is used. An element that cannot be
  // read as an integer refuses the answer.
  QList<std::int32_t> indexes;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return indexes;
  for (const Json& element : *found) {
    if (element.is_null()) continue;
    const auto index = detail::Read<std::int32_t>(element);
    if (!index) throw CoreRefusedException(entry, QString::fromStdString(request));
    indexes.append(*index);
  }
  return indexes;
}

// One entry per element of a required array: the element read, or none for JSON null.
template <class T>
QList<std::optional<T>> NullableList(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  // Keeps positions: [2, null, 1] gives three entries with none in the middle, so entry i still
  // belongs to element i of the answer. Dropping the nulls would shift every later value onto the
  // wrong item.
  QList<std::optional<T>> values;
  for (const Json& element : RequiredArray(answer, field, entry, request)) {
    if (element.is_null()) {
      values.append(std::nullopt);
      continue;
    }
    auto value = detail::Read<T>(element);
    if (!value) throw CoreRefusedException(entry, QString::fromStdString(request));
    values.append(std::move(value));
  }
  return values;
}

// Texts of a required array, a null text for each JSON null.
QStringList NullableTexts(const Json& answer, const char* field, const QString& entry, const std::string& request) {
  QStringList texts;
  // A null QString stands for JSON null and differs from an empty text. Callers can tell them
  // apart with isNull, but not with isEmpty, which is true for both.
  for (auto& text : NullableList<QString>(answer, field, entry, request)) texts.append(text.value_or(QString()));
  return texts;
}

// Common end of the prompt builders: both the instructions and the user message are required, so a
// caller never gets half a prompt.
PromptPair PromptOf(char* answerText, const QString& entry, const std::string& request) {
  const Json answer = Answer(answerText, entry, request);
  QString instructions = Required<QString>(answer, "instructions", entry, request);
  return {std::move(instructions), Required<QString>(answer, "userMessage", entry, request)};
}

// A JSON text argument: an empty text is none, a text that is not JSON an argument error.
std::optional<Json> ParsedArgument(const QString& text, const char* name) {
  // Only empty text counts as absent. The text "null" is valid JSON and gives an optional that
  // holds a JSON null, so a caller has to check the kind of the value as well as its presence.
  if (text.isEmpty()) return std::nullopt;
  Json parsed = Json::parse(text.toStdString(), nullptr, false);
  if (parsed.is_discarded()) throw std::invalid_argument(name);
  return parsed;
}

}  // namespace

// These stand after the unnamed namespace closes, since names inside it would be local to this
// source file.
PELKO_REQUEST_STUB(pelko_summary_token_count)
PELKO_REQUEST_STUB(pelko_summary_route)
PELKO_REQUEST_STUB(pelko_summary_windows)
PELKO_REQUEST_STUB(pelko_summary_extraction_prompt)
PELKO_REQUEST_STUB(pelko_summary_extraction_parse)
PELKO_REQUEST_STUB(pelko_summary_fact_merge_into)
PELKO_REQUEST_STUB(pelko_summary_owner_inference)
PELKO_REQUEST_STUB(pelko_summary_importance_prompt)
PELKO_REQUEST_STUB(pelko_summary_importance_parse)
PELKO_REQUEST_STUB(pelko_summary_enrich_prompt)
PELKO_REQUEST_STUB(pelko_summary_enrich_parse)
PELKO_REQUEST_STUB(pelko_summary_classification_prompt)
PELKO_REQUEST_STUB(pelko_summary_classification_parse)
PELKO_REQUEST_STUB(pelko_summary_language_check)
PELKO_REQUEST_STUB(pelko_summary_fact_translation_prompt)
PELKO_REQUEST_STUB(pelko_summary_fact_translation_parse)
PELKO_REQUEST_STUB(pelko_summary_detail)
PELKO_REQUEST_STUB(pelko_summary_output_language)

Request Line(const MeetingLine& line) {
  // Only a speaker number above 0 is sent. For 0 or below, the empty Request is JSON null, so the
  // member is still there but names no speaker: 2 goes out as 2, and 0 as null.
  return Request{{"channel", Node(line.Channel)},
                 {"text", Node(line.Text)},
                 {"speaker", line.Speaker > 0 ? Request(line.Speaker) : Request()}};
}

Request Context(const QList<MeetingLine>& lines) {
  // An explicit array makes an empty list go out as [] and not as null.
  Request array = Request::array();
  for (const auto& line : lines) array.push_back(Line(line));
  return array;
}

std::int32_t SummaryTokens(const QString& text) {
  const QString entry = QStringLiteral("pelko_summary_token_count");
  const std::string request = Written(Request{{"text", Node(text)}});
  // The count is required, because a default of 0 would look like a real count for an empty text.
  return Required<std::int32_t>(Answer(pelko_summary_token_count(request), entry, request), "tokens", entry, request);
}

SummaryRoute SummaryRouteFor(const QString& sourceLanguage, const QString& outputLanguage, const QStringList& installed) {
  const QString entry = QStringLiteral("pelko_summary_route");
  const std::string request = Written(Request{{"sourceLanguage", Node(sourceLanguage)},
                                      {"outputLanguage", Node(outputLanguage)},
                                      {"installed", Nodes(installed)}});
  const Json answer = Answer(pelko_summary_route(request), entry, request);
  // The refusal is looked at first, since the fields required further down would otherwise be
  // demanded of a refused route too. A non-empty refusal returns a record with blank names, zero
  // context tokens and both flags false. A missing, empty or non-text refusal counts as accepted,
  // so callers should test the refusal before using the model.
  const auto refusal = answer.find("refusal");
  if (refusal != answer.end() && refusal->is_string() && !refusal->get_ref<const std::string&>().empty()) {
    return {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QString::fromStdString(refusal->get<std::string>()), 0, false, false};
  }
  QString model = Required<QString>(answer, "modelId", entry, request);
  QString strategy = Required<QString>(answer, "chunkStrategyID", entry, request);
  QString preset = Required<QString>(answer, "preset", entry, request);
  return {std::move(model),
          std::move(strategy),
          std::move(preset),
          QStringLiteral(""),
          Optional<std::int32_t>(answer, "contextTokens", 0, entry, request),
          Optional<bool>(answer, "qualityMeasured", false, entry, request),
          Optional<bool>(answer, "jointUseMeasured", false, entry, request)};
}

QList<SummaryWindow> SummaryWindows(const QList<MeetingLine>& lines) {
  const QString entry = QStringLiteral("pelko_summary_windows");
  const std::string request = Written(Request{{"lines", Context(lines)}});
  const Json answer = Answer(pelko_summary_windows(request), entry, request);
  QList<SummaryWindow> windows;
  // The window list itself is required, but each part of a window may be missing and then becomes
  // an empty list, as Indexes does not insist on its array.
  for (const Json& window : RequiredArray(answer, "windows", entry, request)) {
    windows.append({Indexes(window, "core", entry, request), Indexes(window, "before", entry, request),
                    Indexes(window, "after", entry, request)});
  }
  return windows;
}

PromptPair SummaryPrompt(const QString& preset, const QString& outputLanguage, const QString& detail,
                         const QList<MeetingLine>& lines, const QMap<std::int32_t, QString>& speakerNames, bool windowed,
                         const QList<MeetingLine>& contextBefore, const QList<MeetingLine>& contextAfter) {
  // Names are trimmed, and blank ones and those with a negative number are left out. For example,
  // {-1: "Host", 1: " Guest ", 2: " "} is sent as {"1": "Guest"}. With no usable name, the member
  // is still an object, {}.
  Request names = Request::object();
  for (auto name = speakerNames.begin(); name != speakerNames.end(); ++name) {
    const QString trimmed = name.value().trimmed();
    if (name.key() >= 0 && !trimmed.isEmpty()) names[std::to_string(name.key())] = trimmed.toStdString();
  }
  Request sent{{"preset", Node(preset)},
               {"outputLanguage", Node(outputLanguage)},
               {"detail", Node(detail)},
               {"lines", Context(lines)},
               {"speakerNames", std::move(names)}};
  // The context lines are sent only in windowed mode and are ignored otherwise. SummaryParse sets
  // the same scheme from its own flag, and nothing here links the two calls, so the caller has to
  // pass the same value to both.
  if (windowed) {
    sent["scheme"] = "windows";
    sent["contextBefore"] = Context(contextBefore);
    sent["contextAfter"] = Context(contextAfter);
  }
  const std::string request = Written(sent);
  return PromptOf(pelko_summary_extraction_prompt(request), QStringLiteral("pelko_summary_extraction_prompt"), request);
}

QString SummaryParse(const QString& answer, const QList<MeetingLineRef>& lines, bool windowed) {
  const QString entry = QStringLiteral("pelko_summary_extraction_parse");
  Request refs = Request::array();
  // The parser gets just the id and end offset of each line, not its text. The order of the
  // caller's list is kept.
  for (const auto& line : lines) refs.push_back({{"id", Node(line.Id)}, {"endOffset", line.EndOffset}});
  Request sent{{"answer", Node(answer)}, {"lines", std::move(refs)}};
  if (windowed) sent["scheme"] = "windows";
  const std::string request = Written(sent);
  const Json parsed = Answer(pelko_summary_extraction_parse(request), entry, request);
  // Returns the facts as the text of a bare JSON array, which is the form SummaryMergeFacts
  // accepts as its second argument.
  return QString::fromStdString(RequiredArray(parsed, "facts", entry, request).dump());
}

QString SummaryMergeFacts(const QString& existing, const QString& adding) {
  const QString entry = QStringLiteral("pelko_summary_fact_merge_into");
  auto layer = ParsedArgument(existing, "existing");
  // Empty text, or valid JSON that is not an object, starts a new layer with no facts and version
  // 0. Text that is not JSON has already thrown in ParsedArgument. The second argument works the
  // same way with an empty array, so merging two empty texts still calls the core.
  if (!layer || !layer->is_object()) layer = Json{{"facts", Json::array()}, {"version", 0}};
  auto added = ParsedArgument(adding, "adding");
  if (!added || !added->is_array()) added = Json::array();
  const std::string request = Written(Request{{"existing", std::move(*layer)}, {"adding", std::move(*added)}});
  return QString::fromStdString(Answer(pelko_summary_fact_merge_into(request), entry, request).dump());
}

// Sends who said each line, without the words, and returns the fact array from the answer. The
// argument is not changed, so the caller must use the returned facts. Speakers of 0 or below go
// out as null, as in Line.
Json SummaryOwnersFilled(const Json& facts, const QList<SaidBy>& lines) {
  const QString entry = QStringLiteral("pelko_summary_owner_inference");
  Request saidBy = Request::array();
  for (const auto& line : lines) {
    saidBy.push_back({{"id", Node(line.Id)},
                      {"channel", Node(line.Channel)},
                      {"speaker", line.Speaker > 0 ? Request(line.Speaker) : Request()}});
  }
  const std::string request = Written(Request{{"facts", FactsArgument(facts)}, {"lines", std::move(saidBy)}});
  const Json answer = Answer(pelko_summary_owner_inference(request), entry, request);
  return RequiredArray(answer, "facts", entry, request);
}

PromptPair SummaryImportancePrompt(const Json& facts) {
  const std::string request = Written(Request{{"facts", FactsArgument(facts)}});
  return PromptOf(pelko_summary_importance_prompt(request), QStringLiteral("pelko_summary_importance_prompt"), request);
}

// The result is a list of optional numbers in the order of the answer, where an empty entry means
// that the core gave no importance at that position.
QList<std::optional<std::int32_t>> SummaryImportanceParse(const QString& answer, const Json& facts) {
  const QString entry = QStringLiteral("pelko_summary_importance_parse");
  const std::string request = Written(Request{{"answer", Node(answer)}, {"facts", facts}});
  return NullableList<std::int32_t>(Answer(pelko_summary_importance_parse(request), entry, request), "importance",
                                    entry, request);
}

PromptPair SummaryEnrichPrompt(const Json& facts, const QString& outputLanguage) {
  // Called only for its check, so that null facts are reported before an empty language and both
  // before anything is sent.
  FactsArgument(facts);
  if (outputLanguage.isEmpty()) throw std::invalid_argument("outputLanguage");
  const std::string request = Written(Request{{"facts", facts}, {"language", Node(outputLanguage)}});
  return PromptOf(pelko_summary_enrich_prompt(request), QStringLiteral("pelko_summary_enrich_prompt"), request);
}

// A null text in the result marks a position for which the core returned null. Test it with isNull
// to keep it apart from an empty text.
QStringList SummaryEnrichParse(const QString& answer, const Json& facts) {
  const QString entry = QStringLiteral("pelko_summary_enrich_parse");
  const std::string request = Written(Request{{"answer", Node(answer)}, {"facts", facts}});
  return NullableTexts(Answer(pelko_summary_enrich_parse(request), entry, request), "texts", entry, request);
}

PromptPair SummaryClassificationPrompt(const Json& facts) {
  const std::string request = Written(Request{{"facts", FactsArgument(facts)}});
  return PromptOf(pelko_summary_classification_prompt(request), QStringLiteral("pelko_summary_classification_prompt"),
                  request);
}

// Sends the number of facts and not the facts themselves. Positions are kept, with a null text
// where the core gave no kind.
QStringList SummaryClassificationParse(const QString& answer, std::int32_t factCount) {
  const QString entry = QStringLiteral("pelko_summary_classification_parse");
  const std::string request = Written(Request{{"answer", Node(answer)}, {"factCount", factCount}});
  return NullableTexts(Answer(pelko_summary_classification_parse(request), entry, request), "kinds", entry, request);
}

QList<std::int32_t> SummaryWrongLanguage(const QStringList& texts, const QString& language) {
  const QString entry = QStringLiteral("pelko_summary_language_check");
  const std::string request = Written(Request{{"language", Node(language)}, {"texts", Nodes(texts)}});
  QList<std::int32_t> wrong;
  // NullableList returns a list that owns its elements, so the loop does not depend on the
  // temporary answer, which may be gone once the loop starts.
  for (const auto& index : NullableList<std::int32_t>(Answer(pelko_summary_language_check(request), entry, request),
                                                      "wrong", entry, request)) {
    wrong.append(index.value_or(0));
  }
  return wrong;
}

PromptPair SummaryFactTranslationPrompt(const QStringList& texts, const QString& language) {
  const std::string request = Written(Request{{"language", Node(language)}, {"texts", Nodes(texts)}});
  return PromptOf(pelko_summary_fact_translation_prompt(request), QStringLiteral("pelko_summary_fact_translation_prompt"),
                  request);
}

// Works like SummaryClassificationParse: the reply and a count go out, and an entry may be a null
// text, so the caller needs a fallback for that position.
QStringList SummaryFactTranslationParse(const QString& answer, std::int32_t factCount) {
  const QString entry = QStringLiteral("pelko_summary_fact_translation_parse");
  const std::string request = Written(Request{{"answer", Node(answer)}, {"factCount", factCount}});
  return NullableTexts(Answer(pelko_summary_fact_translation_parse(request), entry, request), "translations", entry,
                       request);
}

SummaryDetailRecord SummaryDetail(const QString& level, const QString& language) {
  const QString entry = QStringLiteral("pelko_summary_detail");
  const std::string request = Written(Request{{"level", Node(level)}, {"language", Node(language)}});
  const Json answer = Answer(pelko_summary_detail(request), entry, request);
  // A missing multiplier becomes 1.0, which leaves an output budget unchanged when multiplied,
  // where 0 would wipe it out. The two texts fall back to empty.
  return {Optional<QString>(answer, "level", QStringLiteral(""), entry, request),
          Optional<QString>(answer, "promptGuidance", QStringLiteral(""), entry, request),
          Optional<double>(answer, "outputBudgetMultiplier", 1.0, entry, request)};
}

SummaryOutputLanguageRecord SummaryOutputLanguage(const QString& language) {
  const QString entry = QStringLiteral("pelko_summary_output_language");
  const std::string request = Written(Request{{"language", Node(language)}});
  const Json answer = Answer(pelko_summary_output_language(request), entry, request);
  // Neither field is required, so the caller can receive an empty code or prompt name and has to
  // allow for it.
  return {Optional<QString>(answer, "code", QStringLiteral(""), entry, request),
          Optional<QString>(answer, "promptName", QStringLiteral(""), entry, request)};
}

}  // namespace CoreBridge
