#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"
#include "hover_subtitles/subtitle_line/line_record.h"
#include "dictation/transcript/line_migration.h"

namespace pelko::transcript {

// The text of a dictation, with its translation. The language codes are taken as stored.
struct DictationLine {
  std::string text;
  std::optional<std::string> language_code;
  std::optional<std::string> translated;
  std::optional<std::string> translated_language_code;
};

// One dictation or subtitle session of the history.
struct TranscriptRecord {
  std::optional<std::string> id;
  double started_at = 0;
  std::string source_name;
  std::optional<std::string> outcome;  // "pasted", "cancelled" or "clipboardOnly"
  std::vector<subtitle_line::LineRecord> lines;
  std::optional<std::vector<DictationLine>> dictation_lines;  // absent differs from empty
  std::optional<std::string> summary;  // the facts of a summarised meeting, when one was attached
};

// A stored record read tolerantly: missing keys, old source names and old lines are accepted;
// a value of the wrong kind refuses the record.
TranscriptRecord decode_transcript_record(const json::Value& value);

// One element of "lines": the current form, or the old English and Russian columns.
subtitle_line::LineRecord decode_line_record(const json::Value& value, LineSource source);

DictationLine decode_dictation_line(const json::Value& value);

json::Value dictation_line_to_json(const DictationLine& line);

json::Value transcript_record_to_json(const TranscriptRecord& record);

}  // namespace pelko::transcript
