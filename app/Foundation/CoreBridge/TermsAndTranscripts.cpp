/*
 * Carries the term, term-preset, transcript and history questions to the core and reads the
 * answers into records, lists or JSON. The wrappers share one path: arguments to a JSON request,
 * the request through an entry function, the returned text through Answer, then typed reads that
 * get the entry name and the request for their error reports. How strict a read is depends on the
 * field: some are required and throw, others fall back to false, zero or a null text. SeamPiece
 * stands apart, since it parses the answer itself and falls back where the others would refuse.
 */
#include "Foundation/CoreBridge/TermsAndTranscripts.h"

#include <stdexcept>

namespace CoreBridge {
namespace {

// Reads a list of term fixes strictly in shape but leniently in content. An absent or null list is
// empty, a list or element of the wrong kind refuses the answer, and an element without a heard
// text is dropped.
QList<TermFix> Fixes(const Json& answer, const char* key, const QString& entry, const std::string& request) {
  QList<TermFix> fixes;
  const auto found = answer.find(key);
  if (found == answer.end() || found->is_null()) return fixes;
  if (!found->is_array()) throw CoreRefusedException(entry, FromUtf8(request));
  for (const auto& fix : *found) {
    if (!fix.is_object()) throw CoreRefusedException(entry, FromUtf8(request));
    const QString heard = Optional<QString>(fix, "heard", QString(), entry, request);
    // A fix with nothing heard has nothing to look for. Thus [{"heard": "a", "write": "b"},
    // {"write": "c"}] gives the single fix from a to b.
    if (heard.isEmpty()) continue;
    // A missing "write" keeps the fix, with a null replacement text.
    fixes.append({heard, Optional<QString>(fix, "write", QString(), entry, request)});
  }
  return fixes;
}

Request Choices(const QList<TermPresetChoice>& choices) {
  Request array = Request::array();
  for (const auto& choice : choices) array.push_back({{"id", Node(choice.Id)}, {"name", Node(choice.Name)}});
  return array;
}

// Turns an absent key into the null pointer that Texts takes for no list. The pointer refers into
// `answer`, which must stay alive until Texts returns.
QStringList TextsOf(const Json& answer, const char* key, const QString& entry) {
  const auto found = answer.find(key);
  return Texts(found == answer.end() ? nullptr : &*found, entry);
}

}  // namespace

char* pelko_term_improvement_plan(const std::string& request) {
  static EntryCell cell("pelko_term_improvement_plan");
  return cell.Call(request);
}

PELKO_REQUEST_STUB(pelko_replacements_apply)

char* pelko_term_judge_prompt(const std::string& request) {
  static EntryCell cell("pelko_term_judge_prompt");
  return cell.Call(request);
}

char* pelko_term_judge_verdict(const std::string& request) {
  static EntryCell cell("pelko_term_judge_verdict");
  return cell.Call(request);
}

char* pelko_term_judge_limits() {
  static EntryCell cell("pelko_term_judge_limits");
  return cell.Call();
}

char* pelko_term_preset_active_terms(const std::string& request) {
  static EntryCell cell("pelko_term_preset_active_terms");
  return cell.Call(request);
}

char* pelko_term_preset_safe_identifier(const std::string& request) {
  static EntryCell cell("pelko_term_preset_safe_identifier");
  return cell.Call(request);
}

char* pelko_term_preset_constants() {
  static EntryCell cell("pelko_term_preset_constants");
  return cell.Call();
}

char* pelko_term_preset_editing_permission(const std::string& request) {
  static EntryCell cell("pelko_term_preset_editing_permission");
  return cell.Call(request);
}

char* pelko_term_preset_editing_new_identifier(const std::string& request) {
  static EntryCell cell("pelko_term_preset_editing_new_identifier");
  return cell.Call(request);
}

char* pelko_term_preset_editing_ordered_choices(const std::string& request) {
  static EntryCell cell("pelko_term_preset_editing_ordered_choices");
  return cell.Call(request);
}

char* pelko_term_preset_editing_heard_text(const std::string& request) {
  static EntryCell cell("pelko_term_preset_editing_heard_text");
  return cell.Call(request);
}

char* pelko_transcript_record_decode(const std::string& request) {
  static EntryCell cell("pelko_transcript_record_decode");
  return cell.Call(request);
}

char* pelko_transcript_record_summary(const std::string& request) {
  static EntryCell cell("pelko_transcript_record_summary");
  return cell.Call(request);
}

char* pelko_transcript_should_store(const std::string& request) {
  static EntryCell cell("pelko_transcript_should_store");
  return cell.Call(request);
}

char* pelko_dictation_transcript_seam(const std::string& request) {
  static EntryCell cell("pelko_dictation_transcript_seam");
  return cell.Call(request);
}

char* pelko_history_item_kind(const std::string& request) {
  static EntryCell cell("pelko_history_item_kind");
  return cell.Call(request);
}

PELKO_REQUEST_STUB(pelko_transcript_record_text)

char* pelko_history_constants() {
  static EntryCell cell("pelko_history_constants");
  return cell.Call();
}

TermFixPlan PlanTermFixes(const Json& terms, const QString& text) {
  const QString entry = QStringLiteral("pelko_term_improvement_plan");
  const std::string request = Written(Request{{"terms", terms}, {"text", Node(text)}});
  const Json answer = Answer(pelko_term_improvement_plan(request), entry, request);
  // Both lists have the same type and are placed by position, so exchanging the two reads would
  // compile and present open questions as certain fixes.
  return {Fixes(answer, "certain", entry, request), Fixes(answer, "questions", entry, request)};
}

QString ReplacementsApply(const QList<TermFix>& fixes, const QString& text) {
  const QString entry = QStringLiteral("pelko_replacements_apply");
  Request entries = Request::array();
  // All fixes are sent in the given order, including any with an empty heard text; the filter in
  // Fixes applies only to lists that come from an answer.
  for (const TermFix& fix : fixes) entries.push_back({{"heard", Node(fix.Heard)}, {"write", Node(fix.Write)}});
  const std::string request = Written(Request{{"entries", entries}, {"text", Node(text)}});
  return Required<QString>(Answer(pelko_replacements_apply(request), entry, request), "corrected", entry, request);
}

TermJudgeQuestion TermJudgeAsking(const QString& word, const QString& term, const QString& phrase) {
  const QString entry = QStringLiteral("pelko_term_judge_prompt");
  const std::string request =
      Written(Request{{"word", Node(word)}, {"term", Node(term)}, {"phrase", Node(phrase)}});
  const Json answer = Answer(pelko_term_judge_prompt(request), entry, request);
  // Either text may be absent and is then null, so the caller should test both before asking a
  // model.
  return {Optional<QString>(answer, "instruction", QString(), entry, request),
          Optional<QString>(answer, "question", QString(), entry, request)};
}

bool TermJudgeAgrees(const QString& answer) {
  const QString entry = QStringLiteral("pelko_term_judge_verdict");
  const std::string request = Written(Request{{"answer", Node(answer)}});
  // An answer without "agrees" counts as no, so a term is not taken as confirmed unless the core
  // says so.
  return Optional<bool>(Answer(pelko_term_judge_verdict(request), entry, request), "agrees", false, entry, request);
}

TermJudgeLimitsRecord TermJudgeLimits() {
  const QString entry = QStringLiteral("pelko_term_judge_limits");
  const Json answer = Answer(pelko_term_judge_limits(), entry, {});
  TermJudgeLimitsRecord limits;
  limits.TimeoutSeconds = Required<std::int32_t>(answer, "timeoutSeconds", entry, {});
  limits.MaximumAnswerTokens = Required<std::int32_t>(answer, "maximumAnswerTokens", entry, {});
  return limits;
}

Json ActiveTerms(const Json& presets, const QString& presetId, const QString& language, bool includesGeneral) {
  const QString entry = QStringLiteral("pelko_term_preset_active_terms");
  const std::string request = Written(Request{{"presets", presets},
                                   {"presetID", Node(presetId)},
                                   {"language", Node(language)},
                                   {"includesGeneral", includesGeneral}});
  const Json answer = Answer(pelko_term_preset_active_terms(request), entry, request);
  // The terms are returned as their own JSON value, so they remain usable after the local answer
  // is gone. A missing list is an error here, not an empty set of terms.
  return RequiredArray(answer, "terms", entry, request);
}

bool IsSafeTermPresetIdentifier(const QString& id) {
  const QString entry = QStringLiteral("pelko_term_preset_safe_identifier");
  const std::string request = Written(Request{{"id", Node(id)}});
  // There is no default here: without the field the call throws, so a caller never takes a missing
  // answer for a yes or a no.
  return Required<bool>(Answer(pelko_term_preset_safe_identifier(request), entry, request), "isSafe", entry, request);
}

TermPresetConstantsRecord TermPresetConstants() {
  const QString entry = QStringLiteral("pelko_term_preset_constants");
  const Json answer = Answer(pelko_term_preset_constants(), entry, {});
  // Only the general preset's id is indispensable. Without the others the minimum is 0 and the
  // prefix is a null text. The three values are positional, in the order of the record's fields.
  return {Required<QString>(answer, "generalPresetID", entry, {}), Optional<std::int32_t>(answer, "minimumWorkingTerms", 0, entry, {}),
          Optional<QString>(answer, "interfaceNamePrefix", QString(), entry, {})};
}

bool TermPresetAllows(const QString& id, bool isBuiltIn, const QString& action) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_permission");
  const std::string request = Written(Request{{"id", Node(id)}, {"isBuiltIn", isBuiltIn}, {"action", Node(action)}});
  // Permission has to be stated by the core; a missing field denies the action.
  return Optional<bool>(Answer(pelko_term_preset_editing_permission(request), entry, request), "allowed", false, entry, request);
}

QString NewTermPresetId(const QString& baseId, const QStringList& existingIds, const QString& randomSeed) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_new_identifier");
  // The base id alone goes through NullWhenEmpty, so that having no base is told apart from a
  // given one. The random seed comes from the caller, which leaves this function without
  // randomness of its own.
  const std::string request =
      Written(Request{{"baseID", NullWhenEmpty(baseId)}, {"existingIDs", Nodes(existingIds)}, {"randomSeed", Node(randomSeed)}});
  // A missing id comes back as a null text and not as an exception, so the caller must check
  // before storing a preset under it.
  return Optional<QString>(Answer(pelko_term_preset_editing_new_identifier(request), entry, request), "id", QString(), entry, request);
}

TermPresetOrderRecord TermPresetOrder(const QList<TermPresetChoice>& builtIn, const QList<TermPresetChoice>& user) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_ordered_choices");
  const std::string request = Written(Request{{"builtIn", Choices(builtIn)}, {"user", Choices(user)}});
  const Json answer = Answer(pelko_term_preset_editing_ordered_choices(request), entry, request);
  // The two orders come back as separate lists of texts, and either is read on its own: one absent
  // list does not affect the other.
  return {TextsOf(answer, "builtInOrder", entry), TextsOf(answer, "userOrder", entry)};
}

// Shares its entry function with HeardText. The key in the request sets the direction: "text" asks
// for the list of variants, "heard" asks for the joined text. A request should therefore carry
// just one of them.
QStringList HeardVariants(const QString& text) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_heard_text");
  const std::string request = Written(Request{{"text", Node(text)}});
  // The answer is a temporary here, but it lives until the end of the full expression, so the
  // pointer that TextsOf passes on stays valid.
  return TextsOf(Answer(pelko_term_preset_editing_heard_text(request), entry, request), "heard", entry);
}

QString HeardText(const QStringList& heard) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_heard_text");
  const std::string request = Written(Request{{"heard", Nodes(heard)}});
  return Optional<QString>(Answer(pelko_term_preset_editing_heard_text(request), entry, request), "text", QString(), entry, request);
}

QString TranscriptDecode(const QString& text) {
  const QString entry = QStringLiteral("pelko_transcript_record_decode");
  // The record's text is itself the request and is not wrapped in an object, so it goes out
  // exactly as given, in UTF-8. Invalid input is left for the core to judge.
  const std::string request = text.toStdString();
  // The decoded record is written out again as compact JSON text, so its spacing need not match
  // the input.
  return FromUtf8(Answer(pelko_transcript_record_decode(request), entry, request).dump());
}

TranscriptSummary TranscriptSummaryOf(const QString& text) {
  const QString entry = QStringLiteral("pelko_transcript_record_summary");
  const std::string request = text.toStdString();
  const Json answer = Answer(pelko_transcript_record_summary(request), entry, request);
  // Each part of the summary has its own fallback, so a record with no preview still gives its
  // phrase count. The first three are all texts and would swap silently if reordered.
  return {Optional<QString>(answer, "preview", QString(), entry, request),
          Optional<QString>(answer, "dictationPreview", QString(), entry, request),
          Optional<QString>(answer, "historyLabelKey", QString(), entry, request),
          Optional<std::int32_t>(answer, "phraseCount", 0, entry, request)};
}

bool ShouldStore(std::int32_t lineCount, bool hasOutcome) {
  const QString entry = QStringLiteral("pelko_transcript_should_store");
  const std::string request = Written(Request{{"lineCount", lineCount}, {"hasOutcome", hasOutcome}});
  return Required<bool>(Answer(pelko_transcript_should_store(request), entry, request), "store", entry, request);
}

QString HistoryItemKind(const QString& sourceName) {
  const QString entry = QStringLiteral("pelko_history_item_kind");
  const std::string request = Written(Request{{"sourceName", Node(sourceName)}});
  return Required<QString>(Answer(pelko_history_item_kind(request), entry, request), "kind", entry, request);
}

HistoryKindsRecord HistoryKinds() {
  const QString entry = QStringLiteral("pelko_history_constants");
  const Json answer = Answer(pelko_history_constants(), entry, {});
  // Both constants are required: an answer without the kinds or the title prefix throws instead of
  // giving an empty list or text.
  return {ToList(RequiredArray(answer, "kinds", entry, {}), entry, {}), Required<QString>(answer, "titlePrefix", entry, {})};
}

// Works out what to append for the next piece of dictated text, given the last character already
// written. The caller feeds the returned last character into the next call, which is why every
// fallback hands the previous one back.
SeamPieceRecord SeamPiece(const QString& previousLastCharacter, const QString& piece) {
  const QString entry = QStringLiteral("pelko_dictation_transcript_seam");
  const std::string request =
      Written(Request{{"previousLastCharacter", NullWhenEmpty(previousLastCharacter)}, {"piece", Node(piece)}});
  // Parsing is told not to throw: unreadable text gives a discarded value, which is not an object
  // and so takes the fallback below.
  const Json answer = Json::parse(Take(pelko_dictation_transcript_seam(request), entry, request), nullptr, false);
  // Nothing is appended and the last character stays, so the next piece is still joined to what
  // was really written.
  if (!answer.is_object()) return {QString(), previousLastCharacter};
  // A field of the wrong kind is treated as absent. After "a", the answer {"toAppend": " b",
  // "lastCharacter": 5} appends " b" but keeps "a" as the last character.
  const auto text = [&answer](const char* key, const QString& fallback) {
    const auto found = answer.find(key);
    return found != answer.end() && found->is_string() ? FromUtf8(found->get_ref<const std::string&>()) : fallback;
  };
  return {text("toAppend", QString()), text("lastCharacter", previousLastCharacter)};
}

RecordTextRecord TextOfRecord(const QString& entry, const QString& mode, bool dictation) {
  // The `entry` parameter is the record's JSON text here, so the entry function's name needs a
  // variable of its own, and the readers below must be given `name`.
  const QString name = QStringLiteral("pelko_transcript_record_text");
  QString sent = mode;
  // Outside dictation two modes are renamed: "translated" is sent as "russian", while with
  // `dictation` set it goes unchanged. Both tests look at `mode` and not at `sent`, so one
  // renaming cannot trigger the other. Other modes pass as they are.
  if (!dictation && mode == QStringLiteral("original")) sent = QStringLiteral("english");
  if (!dictation && mode == QStringLiteral("translated")) sent = QStringLiteral("russian");
  const Json record = Json::parse(entry.toStdString(), nullptr, false);
  // Malformed text is reported as an argument error before the core is called. Only the syntax is
  // checked, so valid JSON of any kind goes on.
  if (record.is_discarded()) throw std::invalid_argument("record");
  const std::string request = Written(Request{{"record", record}, {"mode", Node(sent)}, {"dictation", dictation}});
  const Json answer = Answer(pelko_transcript_record_text(request), name, request);
  // `hasText` is read separately from the text and is false when absent, so callers should go by
  // the flag and not by whether the text is empty.
  return {Optional<QString>(answer, "text", QString(), name, request), Optional<bool>(answer, "hasText", false, name, request)};
}

}  // namespace CoreBridge
