/*
 * Converts a LineRecord from and to JSON, keeping an absent field apart from an empty text in both
 * directions.
 */
#include "hover_subtitles/subtitle_line/line_record.h"

#include "json/keys.h"
#include "json/optional.h"

namespace pelko::subtitle_line {

LineRecord line_record_from_json(const json::Value& value) {
  const json::Keys keys(value);
  // The values fill the struct by position, and three neighbouring fields share a type, so this
  // order must follow the declaration of LineRecord.
  return {keys.required<json::Text>("text"), keys.optional<json::Text>("language"),
          keys.optional<json::Text>("translated"), keys.optional<json::Text>("translatedLanguage")};
}

LineRecord new_line_record(std::string text, std::string language) {
  return {std::move(text), std::move(language), std::nullopt, std::nullopt};
}

json::Value line_record_to_json(const LineRecord& line) {
  return {{"text", line.text},
          {"language", json::or_null(line.language)},
          {"translated", json::or_null(line.translated)},
          {"translatedLanguage", json::or_null(line.translated_language)}};
}

}  // namespace pelko::subtitle_line
