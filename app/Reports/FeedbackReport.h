#pragma once

#include <QtCore/QString>

#include <cstdint>

#include "Foundation/CoreBridge.h"

// The request the core turns into a feature request or a keyboard report.
namespace FeedbackReport {

// {"mode", "problemDescription", "appVersion", "osVersion", "sentAt"}; a null text is JSON null.
CoreBridge::Json Request(const QString& mode, const QString& problem, const QString& appVersion,
                         const QString& osVersion, std::int64_t sentAtMilliseconds);
// Whether the box still holds only what the program put there (or nothing, or a sent report).
bool IsUntouched(const QString& text, const QString& offered, bool sending, bool sent);

}  // namespace FeedbackReport
