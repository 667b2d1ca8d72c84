#pragma once

#include <optional>
#include <string_view>

#include "json/keys.h"
#include "json/value.h"

namespace pelko::hunt {

// The row of one report object; none without a "number" of 0 or more.
std::optional<json::Value> hunt_report_row(const json::Value& report);

// {"reports"}: the rows of a list answer, in order.
json::Value hunt_reports(const json::Keys& answer);
// One report's row with its "createdAt", "fields", "screenshots" and "messages".
json::Value hunt_report(const json::Value& report);
// {"reports"}: the first similar-report rows, me-too judged by the kind being written.
json::Value hunt_similar(std::string_view kind, const json::Value* reports);

}  // namespace pelko::hunt
