/*
 * Converts history records between JSON and the structs of record.h. Decoding first brings the
 * source name up to date, because that name decides how old two-column lines are read, and then
 * reads the lines, the dictation lines and the remaining fields. Encoding writes the current form
 * only, so a decoded and rewritten record no longer depends on the old names or columns.
 */
#include "dictation/transcript/record.h"

#include "json/keys.h"
#include "json/optional.h"
#include "translation/languages/language_codes.h"

namespace pelko::transcript {
namespace {

using json::Keys;
using json::Value;

// The start time read for a record stored without one.
constexpr double missing_started_at = -978307200.0;

// The two old names become the keys used now; other names, the empty one included, pass through
// unchanged.
std::string current_source_name(std::string name) {
  if (name == "надиктовка") return "history.source.dictation";
  if (name == "секретарь") return "history.source.secretary";
  return name;
}

// Expects a name already passed through current_source_name; an old name would end up in the last
// case and have its columns read as those of a subtitle session.
LineSource line_source_of(std::string_view source_name) {
  if (source_name == "history.source.dictation") return LineSource::legacy_dictation;
  if (source_name == "history.source.secretary") return LineSource::secretary;
  return LineSource::subtitle_session;
}

std::optional<std::string> insert_outcome_from_name(std::optional<std::string> name) {
  // An absent name equals none of the three texts, so it needs no test of its own and falls
  // through to none. An unknown outcome is dropped in the same way, without refusing the record.
  if (name == "pasted" || name == "cancelled" || name == "clipboardOnly") return name;
  return std::nullopt;
}

// Only the supported language codes are kept; other texts read as absent.
std::optional<std::string> language_code(const Keys& keys, std::string_view key) {
  auto code = keys.optional<json::Text>(key);
  if (code && !languages::is_supported_language(*code)) return std::nullopt;
  return code;
}

// Absent or null gives none; an array gives its elements; anything else refuses.
const Value* optional_array(const Keys& keys, std::string_view key) {
  const Value* value = keys.find(key);
  if (value == nullptr || value->is_null()) return nullptr;
  if (!value->is_array()) throw json::Refused{};
  return value;
}

}  // namespace

subtitle_line::LineRecord decode_line_record(const Value& value, LineSource source) {
  const Keys keys(value);
  // Having a "text" at all marks the current form, even when it is empty, and the old columns are
  // then ignored. `source` matters only for lines without it.
  if (const auto text = keys.optional<json::Text>("text")) {
    return {*text, language_code(keys, "language"), keys.optional<json::Text>("translated"),
            language_code(keys, "translatedLanguage")};
  }
  return migrate_line_by_source(keys.optional<json::Text>("english"), keys.optional<json::Text>("russian"), source);
}

// Unlike decode_line_record, this keeps language codes that are not supported.
DictationLine decode_dictation_line(const Value& value) {
  const Keys keys(value);
  return {keys.optional<json::Text>("text", ""), keys.optional<json::Text>("languageCode"),
          keys.optional<json::Text>("translated"), keys.optional<json::Text>("translatedLanguageCode")};
}

TranscriptRecord decode_transcript_record(const Value& value) {
  const Keys keys(value);
  TranscriptRecord record;
  record.source_name = current_source_name(keys.optional<json::Text>("sourceName", ""));
  // Must follow the renaming above and precede the loop over "lines", which hands this source to
  // each line.
  const LineSource source = line_source_of(record.source_name);
  if (const Value* lines = optional_array(keys, "lines")) {
    for (const Value& line : *lines) record.lines.push_back(decode_line_record(line, source));
  }
  if (const Value* lines = optional_array(keys, "dictationLines")) {
    // Creating the vector before the loop keeps an empty array apart from an absent one:
    // "dictationLines": [] gives a present list of length 0, which summarise counts as 0 phrases
    // instead of falling back to `lines`.
    record.dictation_lines.emplace();
    for (const Value& line : *lines) record.dictation_lines->push_back(decode_dictation_line(line));
  }
  record.id = keys.optional<json::Text>("id");
  record.started_at = keys.optional<json::Number>("startedAt", missing_started_at);
  record.outcome = insert_outcome_from_name(keys.optional<json::Text>("outcome"));
  // A summary that is not a text is dropped rather than refusing the dictation it belongs to.
  if (const Value* summary = keys.find("summary"); summary != nullptr && summary->is_string()) {
    record.summary = summary->get<std::string>();
  }
  return record;
}

Value dictation_line_to_json(const DictationLine& line) {
  return {{"text", line.text},
          {"languageCode", json::or_null(line.language_code)},
          {"translated", json::or_null(line.translated)},
          {"translatedLanguageCode", json::or_null(line.translated_language_code)}};
}

Value transcript_record_to_json(const TranscriptRecord& record) {
  Value lines = Value::array();
  for (const auto& line : record.lines) lines.push_back(subtitle_line::line_record_to_json(line));
  // Starts as null and becomes an array only when the list is present, so the difference between
  // absent and empty survives writing and reading back.
  Value dictation_lines = nullptr;
  if (record.dictation_lines) {
    dictation_lines = Value::array();
    for (const auto& line : *record.dictation_lines) dictation_lines.push_back(dictation_line_to_json(line));
  }
  // An absent id or outcome is written as null, so these keys are present in every answer, unlike
  // "summary".
  Value answer = {{"id", json::or_null(record.id)},       {"startedAt", record.started_at},
                  {"sourceName", record.source_name},     {"lines", std::move(lines)},
                  {"outcome", json::or_null(record.outcome)}, {"dictationLines", std::move(dictation_lines)}};
  // Written only when present, so every history write keeps an attached summary.
  if (record.summary) answer["summary"] = *record.summary;
  return answer;
}

}  // namespace pelko::transcript
