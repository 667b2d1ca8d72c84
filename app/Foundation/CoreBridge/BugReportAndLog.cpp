/*
 * Passes bug report and program log questions to the core as JSON text and hands the answers back
 * as whole JSON or as small records. A wrapper writes its request, calls the pelko_ function of
 * the same purpose, and gives the raw result to Answer along with the entry name and the request
 * text. The pelko_ functions keep their EntryCell in a static local, which is the only state held
 * here, so the wrappers can be called in any order.
 */
#include "Foundation/CoreBridge/BugReportAndLog.h"

namespace CoreBridge {

// The cell is built with the entry's name on the first call and reused by later ones; the language
// makes that first construction happen once even when threads race for it.
char* pelko_log_limits() {
  static EntryCell cell("pelko_log_limits");
  return cell.Call();
}

char* pelko_debug_log_page(const std::string& request) {
  static EntryCell cell("pelko_debug_log_page");
  return cell.Call(request);
}

char* pelko_bug_report_json(const std::string& request) {
  static EntryCell cell("pelko_bug_report_json");
  return cell.Call(request);
}

char* pelko_bug_report_audio_choice(const std::string& request) {
  static EntryCell cell("pelko_bug_report_audio_choice");
  return cell.Call(request);
}

char* pelko_bug_report_outcome(const std::string& request) {
  static EntryCell cell("pelko_bug_report_outcome");
  return cell.Call(request);
}

char* pelko_bug_report_constants() {
  static EntryCell cell("pelko_bug_report_constants");
  return cell.Call();
}

char* pelko_bug_report_screenshot_check(const std::string& request) {
  static EntryCell cell("pelko_bug_report_screenshot_check");
  return cell.Call(request);
}

char* pelko_bug_report_proof_binding(const std::string& request) {
  static EntryCell cell("pelko_bug_report_proof_binding");
  return cell.Call(request);
}

LogLimitsRecord LogLimits() {
  const QString entry = QStringLiteral("pelko_log_limits");
  // This entry takes no request, so the empty braces stand in for the request text here and in the
  // member reads.
  const Json answer = Answer(pelko_log_limits(), entry, {});
  return {Required<std::int64_t>(answer, "maxBytes", entry, {}), Required<std::int32_t>(answer, "keepLines", entry, {})};
}

Json DebugLogPage(const QStringList& lines, std::int32_t offset) {
  const std::string request = Written(Request{{"lines", Nodes(lines)}, {"offset", offset}});
  return Answer(pelko_debug_log_page(request), QStringLiteral("pelko_debug_log_page"), request);
}

Json BugReportJson(const Json& report) {
  // The written text is kept in a local because it is used twice: sent to the core, then passed to
  // Answer beside the result.
  const std::string request = Written(report);
  return Answer(pelko_bug_report_json(request), QStringLiteral("pelko_bug_report_json"), request);
}

Json BugReportAudioChoice(const Request& request) {
  const std::string text = Written(request);
  return Answer(pelko_bug_report_audio_choice(text), QStringLiteral("pelko_bug_report_audio_choice"), text);
}

Json BugReportOutcome(const Json& response) {
  const std::string request = Written(response);
  return Answer(pelko_bug_report_outcome(request), QStringLiteral("pelko_bug_report_outcome"), request);
}

Json BugReportConstants() {
  return Answer(pelko_bug_report_constants(), QStringLiteral("pelko_bug_report_constants"), {});
}

Json BugReportScreenshotCheck(std::int64_t bytes, const QString& type, std::int32_t attached) {
  const std::string request = Written(Request{{"bytes", bytes}, {"type", Node(type)}, {"attached", attached}});
  return Answer(pelko_bug_report_screenshot_check(request), QStringLiteral("pelko_bug_report_screenshot_check"), request);
}

BugReportProofBindingRecord BugReportProofBinding(const QString& projectId, const QString& nonce,
                                                  const QString& reportSha256, const QString& audioSha256,
                                                  const QStringList& screenshotSha256) {
  const QString entry = QStringLiteral("pelko_bug_report_proof_binding");
  // A null or an empty digest both become JSON null, so a report without audio still sends the
  // audioSha256 member.
  const Json audio = audioSha256.isEmpty() ? Json(nullptr) : Json(audioSha256.toStdString());
  const std::string request = Written(Request{{"projectId", Node(projectId)},
                                   {"nonce", Node(nonce)},
                                   {"reportSha256", Node(reportSha256)},
                                   {"audioSha256", audio},
                                   {"screenshotSha256", Nodes(screenshotSha256)}});
  const Json answer = Answer(pelko_bug_report_proof_binding(request), entry, request);
  QStringList binding = RequiredTexts(answer, "binding", entry, request);
  // The record is filled by position, the lines first and then the message, so this order must
  // follow the members of BugReportProofBindingRecord.
  return {std::move(binding), Required<QString>(answer, "message", entry, request)};
}

}  // namespace CoreBridge
