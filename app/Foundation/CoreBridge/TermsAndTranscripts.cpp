#include "Foundation/CoreBridge/TermsAndTranscripts.h"

namespace CoreBridge {
namespace {

QList<TermFix> Fixes(const Json& answer, const char* key, const QString& entry, const std::string& request) {
  QList<TermFix> fixes;
  const auto found = answer.find(key);
  if (found == answer.end() || found->is_null()) return fixes;
  if (!found->is_array()) throw CoreRefusedException(entry, FromUtf8(request));
  for (const auto& fix : *found) {
    if (!fix.is_object()) throw CoreRefusedException(entry, FromUtf8(request));
    const QString heard = Optional<QString>(fix, "heard", QString(), entry, request);
    if (heard.isEmpty()) continue;
    fixes.append({heard, Optional<QString>(fix, "write", QString(), entry, request)});
  }
  return fixes;
}

Json Choices(const QList<TermPresetChoice>& choices) {
  Json array = Json::array();
  for (const auto& choice : choices) array.push_back({{"id", choice.Id.toStdString()}, {"name", choice.Name.toStdString()}});
  return array;
}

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
  const std::string request = Json{{"terms", terms}, {"text", text.toStdString()}}.dump();
  const Json answer = Answer(pelko_term_improvement_plan(request), entry, request);
  return {Fixes(answer, "certain", entry, request), Fixes(answer, "questions", entry, request)};
}

QString ReplacementsApply(const QList<TermFix>& fixes, const QString& text) {
  const QString entry = QStringLiteral("pelko_replacements_apply");
  Json entries = Json::array();
  for (const TermFix& fix : fixes) entries.push_back({{"heard", Node(fix.Heard)}, {"write", Node(fix.Write)}});
  const std::string request = Json{{"entries", entries}, {"text", Node(text)}}.dump();
  return Required<QString>(Answer(pelko_replacements_apply(request), entry, request), "corrected", entry, request);
}

TermJudgeQuestion TermJudgeAsking(const QString& word, const QString& term, const QString& phrase) {
  const QString entry = QStringLiteral("pelko_term_judge_prompt");
  const std::string request =
      Json{{"word", word.toStdString()}, {"term", term.toStdString()}, {"phrase", phrase.toStdString()}}.dump();
  const Json answer = Answer(pelko_term_judge_prompt(request), entry, request);
  return {Optional<QString>(answer, "instruction", QString(), entry, request),
          Optional<QString>(answer, "question", QString(), entry, request)};
}

bool TermJudgeAgrees(const QString& answer) {
  const QString entry = QStringLiteral("pelko_term_judge_verdict");
  const std::string request = Json{{"answer", answer.toStdString()}}.dump();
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
  const std::string request = Json{{"presets", presets},
                                   {"presetID", presetId.isNull() ? Json() : Json(presetId.toStdString())},
                                   {"language", language.toStdString()},
                                   {"includesGeneral", includesGeneral}}
                                  .dump();
  const Json answer = Answer(pelko_term_preset_active_terms(request), entry, request);
  const auto terms = answer.find("terms");
  if (terms == answer.end() || terms->is_null()) {
    throw CoreRefusedException::MissingField(entry, QStringLiteral("terms"), FromUtf8(request));
  }
  return *terms;
}

bool IsSafeTermPresetIdentifier(const QString& id) {
  const QString entry = QStringLiteral("pelko_term_preset_safe_identifier");
  const std::string request = Json{{"id", id.toStdString()}}.dump();
  return Required<bool>(Answer(pelko_term_preset_safe_identifier(request), entry, request), "isSafe", entry, request);
}

TermPresetConstantsRecord TermPresetConstants() {
  const QString entry = QStringLiteral("pelko_term_preset_constants");
  const Json answer = Answer(pelko_term_preset_constants(), entry, {});
  return {Required<QString>(answer, "generalPresetID", entry, {}), Optional<std::int32_t>(answer, "minimumWorkingTerms", 0, entry, {}),
          Optional<QString>(answer, "interfaceNamePrefix", QString(), entry, {})};
}

bool TermPresetAllows(const QString& id, bool isBuiltIn, const QString& action) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_permission");
  const std::string request = Json{{"id", id.toStdString()}, {"isBuiltIn", isBuiltIn}, {"action", action.toStdString()}}.dump();
  return Optional<bool>(Answer(pelko_term_preset_editing_permission(request), entry, request), "allowed", false, entry, request);
}

QString NewTermPresetId(const QString& baseId, const QStringList& existingIds, const QString& randomSeed) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_new_identifier");
  const std::string request =
      Json{{"baseID", NullWhenEmpty(baseId)}, {"existingIDs", Nodes(existingIds)}, {"randomSeed", randomSeed.toStdString()}}.dump();
  return Optional<QString>(Answer(pelko_term_preset_editing_new_identifier(request), entry, request), "id", QString(), entry, request);
}

TermPresetOrderRecord TermPresetOrder(const QList<TermPresetChoice>& builtIn, const QList<TermPresetChoice>& user) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_ordered_choices");
  const std::string request = Json{{"builtIn", Choices(builtIn)}, {"user", Choices(user)}}.dump();
  const Json answer = Answer(pelko_term_preset_editing_ordered_choices(request), entry, request);
  return {TextsOf(answer, "builtInOrder", entry), TextsOf(answer, "userOrder", entry)};
}

QStringList HeardVariants(const QString& text) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_heard_text");
  const std::string request = Json{{"text", text.toStdString()}}.dump();
  return TextsOf(Answer(pelko_term_preset_editing_heard_text(request), entry, request), "heard", entry);
}

QString HeardText(const QStringList& heard) {
  const QString entry = QStringLiteral("pelko_term_preset_editing_heard_text");
  const std::string request = Json{{"heard", Nodes(heard)}}.dump();
  return Optional<QString>(Answer(pelko_term_preset_editing_heard_text(request), entry, request), "text", QString(), entry, request);
}

QString TranscriptDecode(const QString& text) {
  const QString entry = QStringLiteral("pelko_transcript_record_decode");
  const std::string request = text.toStdString();
  return FromUtf8(Answer(pelko_transcript_record_decode(request), entry, request).dump());
}

TranscriptSummary TranscriptSummaryOf(const QString& text) {
  const QString entry = QStringLiteral("pelko_transcript_record_summary");
  const std::string request = text.toStdString();
  const Json answer = Answer(pelko_transcript_record_summary(request), entry, request);
  return {Optional<QString>(answer, "preview", QString(), entry, request),
          Optional<QString>(answer, "dictationPreview", QString(), entry, request),
          Optional<QString>(answer, "historyLabelKey", QString(), entry, request),
          Optional<std::int32_t>(answer, "phraseCount", 0, entry, request)};
}

bool ShouldStore(std::int32_t lineCount, bool hasOutcome) {
  const QString entry = QStringLiteral("pelko_transcript_should_store");
  const std::string request = Json{{"lineCount", lineCount}, {"hasOutcome", hasOutcome}}.dump();
  return Required<bool>(Answer(pelko_transcript_should_store(request), entry, request), "store", entry, request);
}

QString HistoryItemKind(const QString& sourceName) {
  const QString entry = QStringLiteral("pelko_history_item_kind");
  const std::string request = Json{{"sourceName", sourceName.toStdString()}}.dump();
  return Required<QString>(Answer(pelko_history_item_kind(request), entry, request), "kind", entry, request);
}

HistoryKindsRecord HistoryKinds() {
  const QString entry = QStringLiteral("pelko_history_constants");
  const Json answer = Answer(pelko_history_constants(), entry, {});
  return {ToList(RequiredArray(answer, "kinds", entry, {}), entry, {}), Required<QString>(answer, "titlePrefix", entry, {})};
}

SeamPieceRecord SeamPiece(const QString& previousLastCharacter, const QString& piece) {
  const QString entry = QStringLiteral("pelko_dictation_transcript_seam");
  const std::string request =
      Json{{"previousLastCharacter", NullWhenEmpty(previousLastCharacter)}, {"piece", piece.toStdString()}}.dump();
  const Json answer = Json::parse(Take(pelko_dictation_transcript_seam(request), entry, request), nullptr, false);
  if (!answer.is_object()) return {QString(), previousLastCharacter};
  const auto text = [&answer](const char* key, const QString& fallback) {
    const auto found = answer.find(key);
    return found != answer.end() && found->is_string() ? FromUtf8(found->get_ref<const std::string&>()) : fallback;
  };
  return {text("toAppend", QString()), text("lastCharacter", previousLastCharacter)};
}

RecordTextRecord TextOfRecord(const QString& entry, const QString& mode, bool dictation) {
  const QString name = QStringLiteral("pelko_transcript_record_text");
  QString sent = mode;
  if (!dictation && mode == QStringLiteral("original")) sent = QStringLiteral("english");
  if (!dictation && mode == QStringLiteral("translated")) sent = QStringLiteral("russian");
  const Json record = Json::parse(entry.toStdString(), nullptr, false);
  const std::string request = Json{{"record", record}, {"mode", sent.toStdString()}, {"dictation", dictation}}.dump();
  const Json answer = Answer(pelko_transcript_record_text(request), name, request);
  return {Optional<QString>(answer, "text", QString(), name, request), Optional<bool>(answer, "hasText", false, name, request)};
}

}  // namespace CoreBridge
