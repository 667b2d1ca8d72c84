#pragma once

#include "json/keys.h"
#include "json/value.h"

namespace pelko::bug_report {

// A report's body text, {"json"} (and "screenshotParts" for a bug), or a refusal answer.
json::Value bug_report_json(const json::Keys& keys);

}  // namespace pelko::bug_report
