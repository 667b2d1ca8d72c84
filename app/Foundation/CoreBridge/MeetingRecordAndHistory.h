#pragma once

#include "Foundation/CoreBridge.h"

// Meeting record and history wrappers: the stored meeting record, its lines on the timeline, the
// merged history list, the Markdown export, a line's displayed pieces, titles, summary failures
// and the meeting settings codec. Arrays and objects the caller passes go out as copies.
namespace CoreBridge {

// One displayed piece of a meeting line: the recognised words, or their translation.
struct LinePiece {
  QString Text;
  bool IsOriginal = true;
  bool operator==(const LinePiece&) const = default;
};

struct MeetingRecordConstantsRecord {
  QStringList Channels;
  QStringList Completions;
  bool operator==(const MeetingRecordConstantsRecord&) const = default;
};

struct MeetingSummaryFailureRecord {
  QString MessageKey;
  bool WorthRetrying = false;
  bool operator==(const MeetingSummaryFailureRecord&) const = default;
};

char* pelko_meeting_record_decode(const std::string& request);
char* pelko_meeting_record_normalize(const std::string& request);
char* pelko_meeting_timeline_order(const std::string& request);
char* pelko_meeting_record_constants();
char* pelko_history_merged(const std::string& request);
char* pelko_meeting_markdown(const std::string& request);
char* pelko_meeting_line_pieces(const std::string& request);
char* pelko_meeting_record_target(const std::string& request);
char* pelko_meeting_deletion_route(const std::string& request);
char* pelko_meeting_title(const std::string& request);
char* pelko_meeting_summary_failure(const std::string& request);
char* pelko_summary_answer_shape(const std::string& request);
char* pelko_meeting_settings_decode(const std::string& request);
char* pelko_meeting_settings_clamp(const std::string& request);
// Called by the meeting store and the history window with requests they build themselves.
char* pelko_meeting_index_entry_decode(const std::string& request);
char* pelko_meeting_record_interrupt(const std::string& request);
char* pelko_dictation_line_decode(const std::string& request);

// The decoded record as JSON text. The stored text must be JSON: text that is not is an argument
// error, raised before the core is called.
QString MeetingDecode(const QString& raw, const QString& fallbackID);
QString MeetingNormalize(const QString& text);
Json MeetingTimelineOrder(const Json& lines);
MeetingRecordConstantsRecord MeetingRecordConstants();
// The merged history items; an empty filter sends none.
Json HistoryMerged(const Json& items, const QString& filter);
QString MeetingMarkdown(const QString& title, const QString& date, const QString& applicationDisplayName,
                        const Json& lines, const QString& format);
QList<LinePiece> MeetingLinePieces(const Json& line, const QString& mode, const QString& translationTarget);
// The translation target of a record; empty when none.
QString MeetingRecordTarget(const Json& lines, const QStringList& targets);
// The way to delete a meeting; an empty ownership sends none.
QString MeetingDeletionRoute(const QString& ownership);
// Empty detected title and application display name send none.
QString MeetingTitle(const QString& detectedTitle, const Json& lines, const QString& applicationDisplayName,
                     const QString& localizedApplicationName, const QString& date);
MeetingSummaryFailureRecord MeetingSummaryFailure(const QString& reason);
// Why a model answer has the wrong shape; empty when it is usable.
QString SummaryAnswerShape(const QString& answer);
QString MeetingSettingsDecode(const QString& text);
QString MeetingSettingsClamp(const QString& text);

}  // namespace CoreBridge
