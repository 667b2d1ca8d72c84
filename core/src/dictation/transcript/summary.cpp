/*
 * Derives what the history shows of a decoded record: the summary of its row, and its plain text
 * with a flag telling whether there is anything to show. Dictations are read from
 * `dictation_lines` and subtitle sessions from `lines`, each with its own set of mode names.
 */
#include "dictation/transcript/summary.h"

#include <algorithm>
#include <span>
#include <vector>

#include "dictation/transcript_line_texts/line_texts.h"

namespace pelko::transcript {
namespace {

bool has_translation(const auto& line) { return line.translated && !line.translated->empty(); }

// Goes line by line and prefers the translation within a line, so a first line with only a text
// wins over a translation in the second.
std::string preview_of(const std::vector<subtitle_line::LineRecord>& lines) {
  for (const auto& line : lines) {
    if (has_translation(line)) return *line.translated;
    if (!line.text.empty()) return line.text;
  }
  return "";
}

std::string dictation_preview_of(const std::optional<std::vector<DictationLine>>& lines) {
  if (!lines) return "";
  for (const auto& line : *lines) {
    if (!line.text.empty()) return line.text;
  }
  return "";
}

std::optional<std::string> history_label_key_of(const TranscriptRecord& record) {
  if (record.outcome == "cancelled") {
    // A cancelled record that already has lines is labelled as stopped. Only `lines` is looked at
    // here, not `dictation_lines`.
    return record.lines.empty() ? "history.outcome.cancelled" : "history.outcome.stopped";
  }
  if (record.outcome == "clipboardOnly") return "history.outcome.clipboard";
  return std::nullopt;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const auto& piece : pieces) {
    if (!text.empty()) text += "\n\n";
    text += piece;
  }
  return text;
}

// "text_mode" shows the texts alone and "translation_mode" the translations alone.
template <class Line>
bool has_text(std::span<const Line> lines, std::string_view mode, std::string_view text_mode,
              std::string_view translation_mode) {
  // Asks about the lines themselves, as the joined text can be non-empty without any words: in a
  // mode that shows both, a dictation line with an empty text and an empty translation still
  // contributes a line feed.
  return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
    if (mode == text_mode) return !line.text.empty();
    if (mode == translation_mode) return has_translation(line);
    return !line.text.empty() || has_translation(line);
  });
}

}  // namespace

RecordSummary summarise(const TranscriptRecord& record) {
  // A dictation list that is present but empty counts as 0, even when `lines` has entries.
  return {record.dictation_lines ? record.dictation_lines->size() : record.lines.size(), preview_of(record.lines),
          dictation_preview_of(record.dictation_lines), history_label_key_of(record)};
}

RecordText record_text(const TranscriptRecord& record, std::string_view mode, bool dictation) {
  if (dictation) {
    // Without dictation lines the span is empty, which gives an empty text and a false flag.
    const std::span<const DictationLine> lines =
        record.dictation_lines ? std::span<const DictationLine>(*record.dictation_lines) : std::span<const DictationLine>();
    return {joined(transcript_line_texts::line_texts_for_export(lines, mode)),
            has_text(lines, mode, "original", "translated")};
  }
  // The span is spelled out because the templates below cannot deduce their line type from a
  // vector.
  const std::span<const subtitle_line::LineRecord> lines(record.lines);
  return {joined(transcript_line_texts::line_texts_for_language_mode(lines, mode)),
          has_text(lines, mode, "english", "russian")};
}

}  // namespace pelko::transcript
