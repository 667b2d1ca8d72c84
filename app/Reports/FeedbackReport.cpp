/*
 * Builds the feedback request for the core and decides whether the text box may be overwritten.
 */
#include "Reports/FeedbackReport.h"

namespace FeedbackReport {

namespace {

// A null QString becomes JSON null, while an empty one stays "".
CoreBridge::Json TextOrNull(const QString& text) {
  return text.isNull() ? CoreBridge::Json(nullptr) : CoreBridge::Json(text.toStdString());
}

}  // namespace

CoreBridge::Json Request(const QString& mode, const QString& problem, const QString& appVersion,
                         const QString& osVersion, std::int64_t sentAtMilliseconds) {
  return {{"mode", TextOrNull(mode)},
          {"problemDescription", TextOrNull(problem)},
          {"appVersion", TextOrNull(appVersion)},
          {"osVersion", TextOrNull(osVersion)},
          {"sentAt", sentAtMilliseconds}};
}

// Sending outranks the other tests. The comparison is exact: with "abc" offered, "abc " counts as
// edited.
bool IsUntouched(const QString& text, const QString& offered, bool sending, bool sent) {
  if (sending) return false;
  if (sent || text.trimmed().isEmpty()) return true;
  return text == offered;
}

}  // namespace FeedbackReport
