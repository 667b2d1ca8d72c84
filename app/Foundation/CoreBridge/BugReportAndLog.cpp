#include "Foundation/CoreBridge/BugReportAndLog.h"

namespace CoreBridge {

char* pelko_log_limits() {
  static EntryCell cell("pelko_log_limits");
  return cell.Call();
}

char* pelko_debug_log_page(const std::string& request) {
  static EntryCell cell("pelko_debug_log_page");
  return cell.Call(request);
}

LogLimitsRecord LogLimits() {
  const QString entry = QStringLiteral("pelko_log_limits");
  const Json answer = Answer(pelko_log_limits(), entry, {});
  return {Required<std::int64_t>(answer, "maxBytes", entry, {}), Required<std::int32_t>(answer, "keepLines", entry, {})};
}

Json DebugLogPage(const QStringList& lines, std::int32_t offset) {
  const std::string request = Json{{"lines", Nodes(lines)}, {"offset", offset}}.dump();
  return Answer(pelko_debug_log_page(request), QStringLiteral("pelko_debug_log_page"), request);
}

}  // namespace CoreBridge
