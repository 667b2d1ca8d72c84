/*
 * Answers JSON requests about meeting records: decoding them, marking an unfinished summary as
 * interrupted, building list rows, choosing a translation target, splitting a line into display
 * pieces and rendering a transcript. The exported C functions at the end pair a request with a
 * handler above them. Some handlers read named keys, others take the whole request as the record.
 * They check the outer shape of the request and leave the repair of the fields inside a record to
 * the record functions.
 */
#include "json/entry.h"
#include "meetings/meeting_record/markdown.h"
#include "meetings/meeting_record/record.h"
#include "pelko_core.h"

namespace pelko::meetings {
namespace {

using json::Keys;
using json::Value;

// The names here and in `export_formats` stand in the order of their enums: "english" is
// LineMode::original, "russian" is translated, and "markdown" is the first ExportFormat.
// Reordering one side alone would change what a name means.
constexpr std::string_view line_modes[] = {"english", "russian", "both"};
constexpr std::string_view export_formats[] = {"markdown", "text"};
enum class LineMode { original, translated, both };

// Returns a reference to the value `keys` found, without copying the lines, so it must not be used
// after that value is gone.
const Value& required_line_array(const Keys& keys, std::string_view key) {
  const Value* value = keys.find(key);
  if (value == nullptr || !value->is_array()) throw json::Refused{};
  return *value;
}

Value record_decode_answer(const Keys& keys) {
  const Value* raw = keys.find("raw");
  if (raw == nullptr || !raw->is_object()) throw json::Refused{};
  // The record may lack an id: the caller's `fallbackID` then stands in, or the nil id when the
  // request has none either.
  return decode_meeting_record(*raw, keys.optional<json::Text>("fallbackID", std::string(nil_meeting_id)));
}

// The whole request is the record here, which leaves no place for a fallback id of the caller's.
Value record_normalize_answer(const Value& record) {
  if (!record.is_object()) throw json::Refused{};
  return decode_meeting_record(record, nil_meeting_id);
}

Value record_interrupt_answer(const Value& record) {
  if (!record.is_object()) throw json::Refused{};
  // The record is not decoded first; apart from the marks of the interruption it comes back as it
  // was sent.
  return with_summary_interrupted(record);
}

Value index_entry_answer(const Value& record) {
  if (!record.is_object()) throw json::Refused{};
  return meeting_index_entry(record);
}

Value record_constants_answer() { return {{"channels", meeting_channels}, {"completions", meeting_completions}}; }

Value record_target_answer(const Keys& keys) {
  const auto target = record_translation_target(required_line_array(keys, "lines"),
                                                keys.optional<json::TextList>("targets", {}));
  return {{"target", target ? Value(*target) : Value(nullptr)}};
}

Value line_piece(const std::string& text, bool original) { return {{"text", text}, {"isOriginal", original}}; }

// "english" shows the recognised words and "russian" the translation (the words when there is
// none), whatever the languages; "both" shows the words with the translation beneath.
Value line_pieces_answer(const Keys& keys) {
  const Value* line = keys.find("line");
  if (line == nullptr || !line->is_object()) throw json::Refused{};
  const auto mode = json::required_enumerator<LineMode>(keys, "mode", line_modes);
  // Without a target, a translation into any language is accepted.
  const LineTexts texts = line_texts(*line, keys.optional<json::Text>("translationTarget", {}));
  Value pieces = Value::array();
  // In translated mode the words appear only when there is no translation to show. With mode
  // "russian", target "ru" and a line translated into "uk", line_texts withholds the translation
  // and the answer is the one original piece.
  if ((mode != LineMode::translated || !texts.translation) && !texts.original.empty()) {
    pieces.push_back(line_piece(texts.original, true));
  }
  // The array can stay empty, as for a line with neither words nor a usable translation.
  if (mode != LineMode::original && texts.translation) pieces.push_back(line_piece(*texts.translation, false));
  return {{"pieces", std::move(pieces)}};
}

Value deletion_route_answer(const Keys& keys) {
  // An absent ownership is no error and gives "recordOnly", so managed audio is included only when
  // the request says it is managed.
  return {{"route", deletion_route(keys.optional<json::Text>("ownership"))}};
}

Value markdown_answer(const Keys& keys) {
  const TranscriptHeading heading{keys.required<json::Text>("title"), keys.required<json::Text>("date"),
                                  keys.optional<json::Text>("applicationDisplayName")};
  const auto format = json::required_enumerator<ExportFormat>(keys, "format", export_formats);
  return {{"text", meeting_transcript(heading, required_line_array(keys, "lines"), format)}};
}

}  // namespace
}  // namespace pelko::meetings

extern "C" {

char* pelko_meeting_record_decode(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::record_decode_answer);
}

char* pelko_meeting_record_normalize(const char* request) {
  return pelko::json::answer_value(request, pelko::meetings::record_normalize_answer);
}

char* pelko_meeting_record_interrupt(const char* request) {
  return pelko::json::answer_value(request, pelko::meetings::record_interrupt_answer);
}

char* pelko_meeting_index_entry_decode(const char* request) {
  return pelko::json::answer_value(request, pelko::meetings::index_entry_answer);
}

char* pelko_meeting_record_constants(const char*) {
  return pelko::json::answer_constant(pelko::meetings::record_constants_answer);
}

char* pelko_meeting_record_target(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::record_target_answer);
}

char* pelko_meeting_line_pieces(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::line_pieces_answer);
}

char* pelko_meeting_deletion_route(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::deletion_route_answer);
}

char* pelko_meeting_markdown(const char* request) {
  return pelko::json::answer_keys(request, pelko::meetings::markdown_answer);
}

}
