/*
 * Offers the subtitle line functions as C entry points. Two requests carry a "line" object, which
 * line_of turns into a LineRecord before the pieces or the translation are computed. The migrate
 * request has no such object and builds a record from separate English and Russian texts.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "hover_subtitles/subtitle_line/pieces.h"
#include "dictation/transcript/line_migration.h"
#include "json/optional.h"

namespace pelko::subtitle_line {
namespace {

using json::Keys;
using json::Value;

LineRecord line_of(const Keys& keys) {
  const Value* line = keys.find("line");
  if (line == nullptr) throw json::Refused{};
  return line_record_from_json(*line);
}

Value pieces_answer(const Keys& keys) {
  const LineRecord line = line_of(keys);
  return line_pieces(line, keys.required<json::Text>("mode"), keys.required<json::Text>("translationTarget"));
}

// The text is null only when there is no translation and the line was not spoken in the target
// language. An empty translation comes back as an empty text.
Value resolved_translation_answer(const Keys& keys) {
  const LineRecord line = line_of(keys);
  const auto translation = resolved_translation(line, keys.required<json::Text>("translationTarget"));
  return {{"text", json::or_null(translation)}};
}

Value migrate_answer(const Keys& keys) {
  const auto english = keys.optional<json::Text>("english");
  const auto russian = keys.optional<json::Text>("russian");
  const auto source = transcript::line_source_of_rule(keys.required<json::Text>("rule"));
  // A rule that names no line source is refused, as the migration cannot run without one.
  if (!source) throw json::Refused{};
  return line_record_to_json(transcript::migrate_line_by_source(english, russian, *source));
}

}  // namespace
}  // namespace pelko::subtitle_line

extern "C" {

char* pelko_subtitle_line_pieces(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_line::pieces_answer);
}

char* pelko_subtitle_line_resolved_translation(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_line::resolved_translation_answer);
}

char* pelko_subtitle_line_migrate(const char* request) {
  return pelko::json::answer_keys(request, pelko::subtitle_line::migrate_answer);
}

}
