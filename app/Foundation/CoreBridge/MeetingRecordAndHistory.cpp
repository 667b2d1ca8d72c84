/*
 * Turns Qt and JSON arguments into request text, calls a core entry with it and reads a typed
 * result out of the JSON answer. A wrapper usually builds its request with Written, passes it to a
 * pelko_ function, then hands the raw answer to Answer or AnswerText together with the entry name
 * and the same request, so that an error can name both. Ordering, titles and Markdown are worked
 * out on the core's side, while this code checks arguments, supplies defaults and filters lists.
 * The wrappers keep no result between calls, so they can be called in any order.
 */
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"

#include <stdexcept>

namespace CoreBridge {

// These lines supply the entry functions that take a request. The wrappers below call them by
// these names and repeat the same name as text for error reports, so a rename has to change both
// places.
PELKO_REQUEST_STUB(pelko_meeting_record_decode)
PELKO_REQUEST_STUB(pelko_meeting_record_normalize)
PELKO_REQUEST_STUB(pelko_meeting_timeline_order)
PELKO_REQUEST_STUB(pelko_history_merged)
PELKO_REQUEST_STUB(pelko_meeting_markdown)
PELKO_REQUEST_STUB(pelko_meeting_line_pieces)
PELKO_REQUEST_STUB(pelko_meeting_record_target)
PELKO_REQUEST_STUB(pelko_meeting_deletion_route)
PELKO_REQUEST_STUB(pelko_meeting_title)
PELKO_REQUEST_STUB(pelko_meeting_summary_failure)
PELKO_REQUEST_STUB(pelko_summary_answer_shape)
PELKO_REQUEST_STUB(pelko_meeting_settings_decode)
PELKO_REQUEST_STUB(pelko_meeting_settings_clamp)
PELKO_REQUEST_STUB(pelko_meeting_index_entry_decode)
PELKO_REQUEST_STUB(pelko_meeting_record_interrupt)
PELKO_REQUEST_STUB(pelko_dictation_line_decode)

char* pelko_meeting_record_constants() {
  // This entry takes no request, so it has its own body instead of a stub line. The static cell is
  // built on the first call, which C++ makes thread-safe, and is reused by later calls.
  static EntryCell cell("pelko_meeting_record_constants");
  return cell.Call();
}

QString MeetingDecode(const QString& raw, const QString& fallbackID) {
  // Parsing with exceptions turned off gives a discarded value for bad text, which becomes the
  // argument error below. Empty text is not JSON either, so it also throws. The parsed value is
  // then nested in the request as JSON, not as a quoted string.
  Json parsed = Json::parse(raw.toStdString(), nullptr, false);
  if (parsed.is_discarded()) throw std::invalid_argument("raw");
  const std::string request = Written(Request{{"raw", std::move(parsed)}, {"fallbackID", Node(fallbackID)}});
  return AnswerText(pelko_meeting_record_decode(request), QStringLiteral("pelko_meeting_record_decode"), request);
}

// The text itself is the whole request: it is neither wrapped in an object nor parsed here, so
// text that is not JSON reaches the core as it stands. MeetingDecode, by contrast, rejects such
// text first.
QString MeetingNormalize(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_meeting_record_normalize(request), QStringLiteral("pelko_meeting_record_normalize"), request);
}

Json MeetingTimelineOrder(const Json& lines) {
  const QString entry = QStringLiteral("pelko_meeting_timeline_order");
  const std::string request = Written(Request{{"lines", lines}});
  return RequiredArray(Answer(pelko_meeting_timeline_order(request), entry, request), "lines", entry, request);
}

MeetingRecordConstantsRecord MeetingRecordConstants() {
  const QString entry = QStringLiteral("pelko_meeting_record_constants");
  // There is no request to quote in an error, so the readers below get an empty one.
  const Json answer = Answer(pelko_meeting_record_constants(), entry, {});
  QStringList channels = RequiredTexts(answer, "channels", entry, {});
  return {std::move(channels), RequiredTexts(answer, "completions", entry, {})};
}

Json HistoryMerged(const Json& items, const QString& filter) {
  const QString entry = QStringLiteral("pelko_history_merged");
  const std::string request = Written(Request{{"items", items}, {"filter", NullWhenEmpty(filter)}});
  return RequiredArray(Answer(pelko_history_merged(request), entry, request), "items", entry, request);
}

QString MeetingMarkdown(const QString& title, const QString& date, const QString& applicationDisplayName,
                        const Json& lines, const QString& format) {
  const QString entry = QStringLiteral("pelko_meeting_markdown");
  const std::string request = Written(Request{{"title", Node(title)},
                                      {"date", Node(date)},
                                      {"applicationDisplayName", Node(applicationDisplayName)},
                                      {"lines", lines},
                                      {"format", Node(format)}});
  return Required<QString>(Answer(pelko_meeting_markdown(request), entry, request), "text", entry, request);
}

// Reads the pieces leniently. A missing or non-array "pieces" gives an empty list, and null
// elements and pieces without text are dropped, but an element of another kind, such as a number,
// refuses the whole answer. For example, [null, {"text": ""}, {"text": "hi"}] gives one piece,
// "hi", marked as original because "isOriginal" is absent.
QList<LinePiece> MeetingLinePieces(const Json& line, const QString& mode, const QString& translationTarget) {
  if (line.is_null()) throw std::invalid_argument("line");
  const QString entry = QStringLiteral("pelko_meeting_line_pieces");
  const std::string request =
      Written(Request{{"line", line}, {"mode", Node(mode)}, {"translationTarget", Node(translationTarget)}});
  // The answer needs a name of its own, because the iterator and the loop below point into it.
  const Json answer = Answer(pelko_meeting_line_pieces(request), entry, request);
  QList<LinePiece> pieces;
  const auto found = answer.find("pieces");
  if (found == answer.end() || !found->is_array()) return pieces;
  for (const Json& piece : *found) {
    if (piece.is_null()) continue;
    if (!piece.is_object()) throw CoreRefusedException(entry, QString::fromStdString(request));
    const auto text = detail::Field<QString>(piece, "text", entry, request);
    if (!text || text->isEmpty()) continue;
    pieces.append({*text, Optional<bool>(piece, "isOriginal", true, entry, request)});
  }
  return pieces;
}

QString MeetingRecordTarget(const Json& lines, const QStringList& targets) {
  // A default-constructed Json is null, so an unset argument stops here. An empty array is not
  // null and goes out as a record without lines.
  if (lines.is_null()) throw std::invalid_argument("lines");
  const QString entry = QStringLiteral("pelko_meeting_record_target");
  const std::string request = Written(Request{{"lines", lines}, {"targets", Nodes(targets)}});
  return Optional<QString>(Answer(pelko_meeting_record_target(request), entry, request), "target", QStringLiteral(""), entry,
                           request);
}

QString MeetingDeletionRoute(const QString& ownership) {
  // Only a null QString is an argument error. An empty but non-null one passes this check and is
  // handled by NullWhenEmpty, so replacing isNull with isEmpty would reject a call that is allowed
  // now.
  if (ownership.isNull()) throw std::invalid_argument("ownership");
  const QString entry = QStringLiteral("pelko_meeting_deletion_route");
  const std::string request = Written(Request{{"ownership", NullWhenEmpty(ownership)}});
  return Optional<QString>(Answer(pelko_meeting_deletion_route(request), entry, request), "route", QStringLiteral(""), entry,
                           request);
}

QString MeetingTitle(const QString& detectedTitle, const Json& lines, const QString& applicationDisplayName,
                     const QString& localizedApplicationName, const QString& date) {
  const QString entry = QStringLiteral("pelko_meeting_title");
  // The two optional names go through NullWhenEmpty and the other texts through Node. Swapping the
  // helpers would change what the core receives for an empty text.
  const std::string request = Written(Request{{"detectedTitle", NullWhenEmpty(detectedTitle)},
                                      {"lines", lines},
                                      {"applicationDisplayName", NullWhenEmpty(applicationDisplayName)},
                                      {"localizedApplicationName", Node(localizedApplicationName)},
                                      {"date", Node(date)}});
  return Required<QString>(Answer(pelko_meeting_title(request), entry, request), "title", entry, request);
}

// Both fields have defaults: without them in the answer, the caller gets an empty message key and
// no advice to retry.
MeetingSummaryFailureRecord MeetingSummaryFailure(const QString& reason) {
  const QString entry = QStringLiteral("pelko_meeting_summary_failure");
  const std::string request = Written(Request{{"reason", Node(reason)}});
  const Json answer = Answer(pelko_meeting_summary_failure(request), entry, request);
  return {Optional<QString>(answer, "messageKey", QStringLiteral(""), entry, request),
          Optional<bool>(answer, "worthRetrying", false, entry, request)};
}

QString SummaryAnswerShape(const QString& answer) {
  const QString entry = QStringLiteral("pelko_summary_answer_shape");
  const std::string request = Written(Request{{"answer", Node(answer)}});
  return Optional<QString>(Answer(pelko_summary_answer_shape(request), entry, request), "reason", QStringLiteral(""), entry,
                           request);
}

QString MeetingSettingsDecode(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_meeting_settings_decode(request), QStringLiteral("pelko_meeting_settings_decode"), request);
}

// Like MeetingSettingsDecode, sends the settings text unwrapped as the request and returns the
// answer as text, leaving any parsing to the caller.
QString MeetingSettingsClamp(const QString& text) {
  const std::string request = text.toStdString();
  return AnswerText(pelko_meeting_settings_clamp(request), QStringLiteral("pelko_meeting_settings_clamp"), request);
}

}  // namespace CoreBridge
