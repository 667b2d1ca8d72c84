#pragma once

#include "Foundation/CoreBridge.h"

// Term and transcript wrappers: the term fix plan and its judge, the term presets and their
// editing, the stored transcripts and the kinds of history items.
namespace CoreBridge {

struct TermFix {
  QString Heard;
  QString Write;
  bool operator==(const TermFix&) const = default;
};

struct TermFixPlan {
  QList<TermFix> Certain;    // applied without asking
  QList<TermFix> Questions;  // for the term judge
  bool operator==(const TermFixPlan&) const = default;
};

struct TermJudgeQuestion {
  QString Instruction;
  QString Question;
  bool operator==(const TermJudgeQuestion&) const = default;
};

struct TermJudgeLimitsRecord {
  std::int32_t TimeoutSeconds = 0;
  std::int32_t MaximumAnswerTokens = 0;
  bool operator==(const TermJudgeLimitsRecord&) const = default;
};

struct TermPresetConstantsRecord {
  QString GeneralPresetId;
  std::int32_t MinimumWorkingTerms = 0;
  // The interface key of a built-in preset's name is this prefix followed by its id.
  QString InterfaceNamePrefix;
  bool operator==(const TermPresetConstantsRecord&) const = default;
};

struct TermPresetChoice {
  QString Id;
  QString Name;
};

struct TermPresetOrderRecord {
  QStringList BuiltIn;
  QStringList User;
  bool operator==(const TermPresetOrderRecord&) const = default;
};

struct TranscriptSummary {
  QString Preview;
  QString DictationPreview;
  QString HistoryLabelKey;
  std::int32_t PhraseCount = 0;
  bool operator==(const TranscriptSummary&) const = default;
};

struct HistoryKindsRecord {
  QStringList Kinds;
  QString TitlePrefix;
  bool operator==(const HistoryKindsRecord&) const = default;
};

struct RecordTextRecord {
  QString Text;
  bool HasText = false;
  bool operator==(const RecordTextRecord&) const = default;
};

struct SeamPieceRecord {
  QString ToAppend;
  QString LastCharacter;
  bool operator==(const SeamPieceRecord&) const = default;
};

char* pelko_term_improvement_plan(const std::string& request);
char* pelko_replacements_apply(const std::string& request);
char* pelko_term_judge_prompt(const std::string& request);
char* pelko_term_judge_verdict(const std::string& request);
char* pelko_term_judge_limits();
char* pelko_term_preset_active_terms(const std::string& request);
char* pelko_term_preset_safe_identifier(const std::string& request);
char* pelko_term_preset_constants();
char* pelko_term_preset_editing_permission(const std::string& request);
char* pelko_term_preset_editing_new_identifier(const std::string& request);
char* pelko_term_preset_editing_ordered_choices(const std::string& request);
char* pelko_term_preset_editing_heard_text(const std::string& request);
char* pelko_transcript_record_decode(const std::string& request);
char* pelko_transcript_record_summary(const std::string& request);
char* pelko_transcript_should_store(const std::string& request);
char* pelko_dictation_transcript_seam(const std::string& request);
char* pelko_history_item_kind(const std::string& request);
char* pelko_history_constants();
char* pelko_transcript_record_text(const std::string& request);

TermFixPlan PlanTermFixes(const Json& terms, const QString& text);
// The text with each fix's heard words written as its term, in order; null texts go as JSON null.
QString ReplacementsApply(const QList<TermFix>& fixes, const QString& text);
TermJudgeQuestion TermJudgeAsking(const QString& word, const QString& term, const QString& phrase);
bool TermJudgeAgrees(const QString& answer);
TermJudgeLimitsRecord TermJudgeLimits();
Json ActiveTerms(const Json& presets, const QString& presetId, const QString& language, bool includesGeneral);
bool IsSafeTermPresetIdentifier(const QString& id);
TermPresetConstantsRecord TermPresetConstants();
// `action` is "edit" or "delete".
bool TermPresetAllows(const QString& id, bool isBuiltIn, const QString& action);
QString NewTermPresetId(const QString& baseId, const QStringList& existingIds, const QString& randomSeed);
TermPresetOrderRecord TermPresetOrder(const QList<TermPresetChoice>& builtIn, const QList<TermPresetChoice>& user);
QStringList HeardVariants(const QString& text);
QString HeardText(const QStringList& heard);

QString TranscriptDecode(const QString& text);
TranscriptSummary TranscriptSummaryOf(const QString& text);
bool ShouldStore(std::int32_t lineCount, bool hasOutcome);
// The history kind of an item stored under this source name.
QString HistoryItemKind(const QString& sourceName);
HistoryKindsRecord HistoryKinds();
SeamPieceRecord SeamPiece(const QString& previousLastCharacter, const QString& piece);
// An entry as text in a line mode ("original", "both", "translated"); `dictation` marks an entry of
// the older dictation form, whose modes go out as they are.
RecordTextRecord TextOfRecord(const QString& entry, const QString& mode, bool dictation);

}  // namespace CoreBridge
