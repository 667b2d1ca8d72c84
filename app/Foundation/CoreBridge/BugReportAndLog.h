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

LogLimitsRecord LogLimits();
Json DebugLogPage(const QStringList& lines, std::int32_t offset);

}  // namespace CoreBridge
