#pragma once

#include <optional>
#include <string>

#include "json/value.h"

namespace pelko::subtitle_line {

// One recognised sentence of live subtitles or of a stored transcript, with its translation.
// Absent and empty differ: an empty translation is still a translation.
struct LineRecord {
  std::string text;
  std::optional<std::string> language;
  std::optional<std::string> translated;
  std::optional<std::string> translated_language;
};

// An object with a text "text"; "language", "translated" and "translatedLanguage" may be absent,
// null or texts (not checked against the language codes). Anything else refuses the line.
LineRecord line_record_from_json(const json::Value& value);

// A recognised text in its language, not translated yet.
LineRecord new_line_record(std::string text, std::string language);

// All four keys, null where a field is absent.
json::Value line_record_to_json(const LineRecord& line);

}  // namespace pelko::subtitle_line
