#pragma once

#include "Foundation/CoreBridge.h"

// Bug report and program log wrappers.
namespace CoreBridge {

// The program log's size limits.
struct LogLimitsRecord {
  std::int64_t MaxBytes = 0;
  std::int32_t KeepLines = 0;
  bool operator==(const LogLimitsRecord&) const = default;
};

char* pelko_log_limits();
char* pelko_debug_log_page(const std::string& request);
char* pelko_bug_report_json(const std::string& request);
char* pelko_bug_report_audio_choice(const std::string& request);
char* pelko_bug_report_outcome(const std::string& request);
char* pelko_bug_report_constants();
char* pelko_bug_report_screenshot_check(const std::string& request);
char* pelko_bug_report_proof_binding(const std::string& request);

// What a bug report's install proof signs: the lines, and the message over them.
struct BugReportProofBindingRecord {
  QStringList Binding;
  QString Message;
  bool operator==(const BugReportProofBindingRecord&) const = default;
};

LogLimitsRecord LogLimits();
Json DebugLogPage(const QStringList& lines, std::int32_t offset);

// The report's body or refusal, the recording to attach and the service's outcome: the caller's
// objects go to the core as they are and the answers come back whole.
Json BugReportJson(const Json& report);
Json BugReportAudioChoice(const Request& request);
Json BugReportOutcome(const Json& response);
Json BugReportConstants();
Json BugReportScreenshotCheck(std::int64_t bytes, const QString& type, std::int32_t attached);
// `audioSha256` empty when the report carries no audio.
BugReportProofBindingRecord BugReportProofBinding(const QString& projectId, const QString& nonce,
                                                  const QString& reportSha256, const QString& audioSha256,
                                                  const QStringList& screenshotSha256);

}  // namespace CoreBridge
