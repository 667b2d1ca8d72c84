#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hover_subtitles/subtitle_line/line_record.h"

namespace pelko::transcript {

// What kind of record stored a line of the old two-column form, which decides how it is read.
enum class LineSource { secretary, legacy_dictation, subtitle_session };

// "secretary", "legacyDictation" or "subtitleSession", byte for byte.
std::optional<LineSource> line_source_of_rule(std::string_view rule);

// The line record of an old line's English and Russian columns. It never has a translated language.
subtitle_line::LineRecord migrate_line_by_source(const std::optional<std::string>& english,
                                                 const std::optional<std::string>& russian, LineSource source);

}  // namespace pelko::transcript
