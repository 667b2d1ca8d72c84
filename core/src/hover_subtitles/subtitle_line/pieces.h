#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"
#include "hover_subtitles/subtitle_line/line_record.h"

namespace pelko::subtitle_line {

// What the subtitle window shows of a line in a language mode ("english", "russian", anything
// else both): a JSON array of pieces {"language", "role", "text"}, the original first.
json::Value line_pieces(const LineRecord& line, std::string_view mode, std::string_view translation_target);

// The line's translation; without one, its own text when it was spoken in the target language.
std::optional<std::string> resolved_translation(const LineRecord& line, std::string_view translation_target);

}  // namespace pelko::subtitle_line
