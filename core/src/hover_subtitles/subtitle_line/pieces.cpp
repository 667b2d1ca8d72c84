/*
 * Decides what is shown of a line and what counts as its translation. Both functions prefer a
 * stored translation and use the line's own text only if it was spoken in the target language.
 */
#include "hover_subtitles/subtitle_line/pieces.h"
#include "json/optional.h"

namespace pelko::subtitle_line {
namespace {

json::Value piece(const std::string& text, std::string_view role, const std::optional<std::string>& language) {
  return {{"language", json::or_null(language)}, {"role", role}, {"text", text}};
}

// A line without a known language does not match any target.
bool spoken_in_target(const LineRecord& line, std::string_view translation_target) {
  return !line.text.empty() && line.language == translation_target;
}

}  // namespace

json::Value line_pieces(const LineRecord& line, std::string_view mode, std::string_view translation_target) {
  json::Value pieces = json::Value::array();
  if (mode != "russian" && !line.text.empty()) pieces.push_back(piece(line.text, "original", line.language));
  if (mode == "english") return pieces;
  const std::string target(translation_target);
  // An empty translation still gives a piece. Without one, "russian" mode shows a target-language
  // line in the translated role, as its original was skipped above; in both mode that text is
  // already there once.
  if (line.translated) {
    pieces.push_back(piece(*line.translated, "translated", line.translated_language.value_or(target)));
  } else if (mode == "russian" && spoken_in_target(line, translation_target)) {
    pieces.push_back(piece(line.text, "translated", target));
  }
  return pieces;
}

std::optional<std::string> resolved_translation(const LineRecord& line, std::string_view translation_target) {
  if (line.translated) return line.translated;
  if (spoken_in_target(line, translation_target)) return line.text;
  return std::nullopt;
}

}  // namespace pelko::subtitle_line
