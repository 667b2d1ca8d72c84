#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace pelko::meetings {

enum class ExportFormat { markdown, text };

struct TranscriptHeading {
  std::string title;
  std::string date;
  std::optional<std::string> application;
};

// The meeting's transcript to copy or save: a heading, then one paragraph per line in timeline
// order ("[m:ss] Me: …", speaker numbers where the line has one), its translation beneath it.
std::string meeting_transcript(const TranscriptHeading& heading, const json::Value& lines, ExportFormat format);

}  // namespace pelko::meetings
