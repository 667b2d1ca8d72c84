/*
 * Maps the service's status, and for 400 and 429 also its error code, to a short outcome name; a
 * status without a case of its own ends as "unavailable".
 */
#include "services/bug_report/outcome.h"

#include <algorithm>

namespace pelko::bug_report {

std::string_view report_outcome(std::uint64_t status, std::string_view error, const std::vector<std::string>& fields) {
  if (status >= 200 && status <= 299) return "sent";
  switch (status) {
    case 400:
      if (error == "STALE_REPORT") return "staleClock";
      if (error == "BAD_SCREENSHOT") return "badScreenshot";
      // The code alone is not enough: a validation error that names other fields but not "email"
      // falls through to "rejected".
      if (error == "VALIDATION_ERROR" && std::find(fields.begin(), fields.end(), "email") != fields.end()) {
        return "badEmail";
      }
      return "rejected";
    case 409:
      return "tryAgain";
    case 411:
    case 415:
      return "rejected";
    case 413:
      return "tooLarge";
    case 429:
      return error == "HUNTER_DAILY_LIMIT" ? "dailyLimit" : "tryLater";
    default:
      return "unavailable";
  }
}

}  // namespace pelko::bug_report
