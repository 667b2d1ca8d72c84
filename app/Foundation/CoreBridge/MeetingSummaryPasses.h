#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>

#include "Foundation/CoreBridge.h"

// Meeting summary pass wrappers: each pass is a prompt wrapper that gives the model's instructions
// and user message, and a parse wrapper that reads the model's answer. Fact lists travel as the
// core's JSON arrays; the wrappers never look inside a fact.
namespace CoreBridge {

// A meeting line as the model cites it by id, and where it ends in the meeting.
struct MeetingLineRef {
  QString Id;
  double EndOffset = 0;
  bool operator==(const MeetingLineRef&) const = default;
};

// Indexes into the meeting's lines: the lines a window summarises and its context around them.
struct SummaryWindow {
  QList<std::int32_t> Core;
  QList<std::int32_t> Before;
  QList<std::int32_t> After;
  bool operator==(const SummaryWindow&) const = default;
};

// Who said a line; a speaker of 0 or less is unknown.
struct SaidBy {
  QString Id;
  QString Channel;
  std::int32_t Speaker = 0;
  bool operator==(const SaidBy&) const = default;
};

// One transcript line as the summary entries take it; a speaker of 0 or less is unknown.
struct MeetingLine {
  QString Channel;
  QString Text;
  std::int32_t Speaker = 0;
  bool operator==(const MeetingLine&) const = default;
};

struct PromptPair {
  QString Instructions;
  QString UserMessage;
  bool operator==(const PromptPair&) const = default;
};

// A summary route; a non-empty `Refusal` means no summary can run and the other texts are empty.
struct SummaryRoute {
  QString Model;
  QString ChunkStrategy;
  QString Preset;
  QString Refusal;
  std::int32_t ContextTokens = 0;
  bool QualityMeasured = false;
  bool JointUseMeasured = false;
  bool operator==(const SummaryRoute&) const = default;
};

struct SummaryDetailRecord {
  QString Level;
  QString PromptGuidance;
  double OutputBudgetMultiplier = 1;
  bool operator==(const SummaryDetailRecord&) const = default;
};

struct SummaryOutputLanguageRecord {
  QString Code;
  QString PromptName;
  bool operator==(const SummaryOutputLanguageRecord&) const = default;
};

char* pelko_summary_token_count(const std::string& request);
char* pelko_summary_route(const std::string& request);
char* pelko_summary_windows(const std::string& request);
char* pelko_summary_extraction_prompt(const std::string& request);
char* pelko_summary_extraction_parse(const std::string& request);
char* pelko_summary_fact_merge_into(const std::string& request);
char* pelko_summary_owner_inference(const std::string& request);
char* pelko_summary_importance_prompt(const std::string& request);
char* pelko_summary_importance_parse(const std::string& request);
char* pelko_summary_enrich_prompt(const std::string& request);
char* pelko_summary_enrich_parse(const std::string& request);
char* pelko_summary_classification_prompt(const std::string& request);
char* pelko_summary_classification_parse(const std::string& request);
char* pelko_summary_language_check(const std::string& request);
char* pelko_summary_fact_translation_prompt(const std::string& request);
char* pelko_summary_fact_translation_parse(const std::string& request);
char* pelko_summary_detail(const std::string& request);
char* pelko_summary_output_language(const std::string& request);

// A line as {"channel", "text", "speaker"}, the speaker null when unknown.
Request Line(const MeetingLine& line);
Request Context(const QList<MeetingLine>& lines);

std::int32_t SummaryTokens(const QString& text);
SummaryRoute SummaryRouteFor(const QString& sourceLanguage, const QString& outputLanguage, const QStringList& installed);
QList<SummaryWindow> SummaryWindows(const QList<MeetingLine>& lines);
// The extraction prompt of one window. Speaker names with a negative number or a blank name are
// left out, the others trimmed; the context goes out only for a windowed prompt.
PromptPair SummaryPrompt(const QString& preset, const QString& outputLanguage, const QString& detail,
                         const QList<MeetingLine>& lines, const QMap<std::int32_t, QString>& speakerNames, bool windowed,
                         const QList<MeetingLine>& contextBefore, const QList<MeetingLine>& contextAfter);
// The facts of one window's answer as the core's JSON text.
QString SummaryParse(const QString& answer, const QList<MeetingLineRef>& lines, bool windowed);
// The merged fact layer as JSON text. An empty or non-object existing layer starts from version
// 0; added facts that are not an array add nothing. A text that is not JSON is an argument error.
QString SummaryMergeFacts(const QString& existing, const QString& adding);
Json SummaryOwnersFilled(const Json& facts, const QList<SaidBy>& lines);
PromptPair SummaryImportancePrompt(const Json& facts);
QList<std::optional<std::int32_t>> SummaryImportanceParse(const QString& answer, const Json& facts);
PromptPair SummaryEnrichPrompt(const Json& facts, const QString& outputLanguage);
// One text per fact; a null text where the core gives none.
QStringList SummaryEnrichParse(const QString& answer, const Json& facts);
PromptPair SummaryClassificationPrompt(const Json& facts);
QStringList SummaryClassificationParse(const QString& answer, std::int32_t factCount);
// The positions of the texts that are not in the language.
QList<std::int32_t> SummaryWrongLanguage(const QStringList& texts, const QString& language);
PromptPair SummaryFactTranslationPrompt(const QStringList& texts, const QString& language);
QStringList SummaryFactTranslationParse(const QString& answer, std::int32_t factCount);
SummaryDetailRecord SummaryDetail(const QString& level, const QString& language);
SummaryOutputLanguageRecord SummaryOutputLanguage(const QString& language);

}  // namespace CoreBridge
