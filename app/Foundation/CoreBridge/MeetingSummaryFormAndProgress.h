#pragma once

#include <QtCore/QMap>

#include "Foundation/CoreBridge.h"

// Meeting summary form, rendering and progress wrappers: the form of a preset, section titles,
// the prose pass's guidance and grounding check, the rendered summary, the progress stages and the
// summary constants.
namespace CoreBridge {

struct SummaryFormRecord {
  QStringList Sections;
  bool OnlyMine = false;
  bool operator==(const SummaryFormRecord&) const = default;
};

struct SummaryFormDetailsRecord {
  QStringList Sections;
  QString Presentation;
  std::optional<QString> ProseShape;
  std::int32_t Passes = 1;
  bool OnlyMine = false;
  bool operator==(const SummaryFormDetailsRecord&) const = default;
};

struct ProseGroundingRecord {
  QStringList Invented;
  bool LanguageMatches = true;
  bool operator==(const ProseGroundingRecord&) const = default;
};

struct RenderedSummaryRecord {
  QString Markdown;
  QString PlainText;
  QString Preset;
  QString Language;
  QStringList UsedFactIds;
  bool operator==(const RenderedSummaryRecord&) const = default;
};

struct SummaryStageRow {
  QString Stage;
  QString State;
  bool operator==(const SummaryStageRow&) const = default;
};

struct SummaryStagesRecord {
  QList<SummaryStageRow> Rows;
  double Overall = 0;
  std::optional<double> StageFraction;
  bool operator==(const SummaryStagesRecord&) const = default;
};

struct SummaryJobProgress {
  QString Phase;
  std::int32_t ChunksProcessed = 0;
  std::int32_t ChunksTotal = 0;
  bool operator==(const SummaryJobProgress&) const = default;
};

struct SummaryTypesRecord {
  QStringList FactKinds;
  QStringList JobPhases;
  QString MeOwnerSentinel;
  bool operator==(const SummaryTypesRecord&) const = default;
};

char* pelko_summary_format(const std::string& request);
char* pelko_summary_section_titles(const std::string& request);
char* pelko_summary_prose_guidance(const std::string& request);
char* pelko_summary_prose_grounding(const std::string& request);
char* pelko_meeting_summary_render(const std::string& request);
char* pelko_summary_progress_stages(const std::string& request);
char* pelko_summary_job_clamp(const std::string& request);
char* pelko_summary_types_constants();

SummaryFormRecord SummaryFormat(const QString& preset);
SummaryFormDetailsRecord SummaryFormDetails(const QString& preset);
// Section key to title, for every title that is a non-empty text.
QMap<QString, QString> SummarySectionTitles(const QString& language);
QString SummaryProseGuidance(const QString& detail, const QString& language, const QString& shape);
ProseGroundingRecord SummaryProseGrounding(const QString& text, const QStringList& citedFactTexts, const QString& language);
// The rendered summary of a meeting's facts (a JSON array), or of its composed prose when there is
// one. Speaker names go out as given, keyed by the speaker number in decimal.
RenderedSummaryRecord MeetingSummaryRender(const QString& meetingId, const Json& facts, const QString& preset,
                                           const QString& language, const QMap<std::int32_t, QString>& speakerNames,
                                           const std::optional<Json>& composed, bool proseFallback);
SummaryStagesRecord SummaryStages(std::int32_t passes, bool classifies, bool ranks, bool enriches, bool reusesFacts,
                                  const QString& step, std::int32_t processed, std::int32_t total, double chunkProgress);
SummaryJobProgress SummaryJobClamp(const QString& phase, std::int32_t chunksProcessed, std::int32_t chunksTotal);
SummaryTypesRecord SummaryTypesConstants();
// The highest importance that counts as minor.
std::int32_t MinorImportance();

}  // namespace CoreBridge
