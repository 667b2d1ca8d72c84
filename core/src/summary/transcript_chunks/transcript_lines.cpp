/*
 * Reads transcript lines from JSON and writes them in the bracketed form that is also used to
 * estimate their size, so a change to that form shifts chunk and window boundaries.
 */
#include "summary/transcript_chunks/transcript_lines.h"

#include "json/keys.h"

namespace pelko::summary {

std::optional<std::uint64_t> speaker_number(const json::Value* speaker) {
  if (speaker == nullptr || !speaker->is_number_unsigned()) return std::nullopt;
  const auto number = speaker->get<std::uint64_t>();
  if (number == 0) return std::nullopt;
  return number;
}

// A numbered speaker replaces the channel, so the channel is then missing from the written line.
std::string line_tag(std::string_view channel, std::optional<std::uint64_t> speaker) {
  if (speaker) return "speaker" + std::to_string(*speaker);
  return std::string(channel);
}

std::string numbered_line(std::uint64_t index, std::string_view tag, std::string_view text) {
  std::string line = "[" + std::to_string(index) + "][";
  line.append(tag);
  line += "] ";
  line.append(text);
  return line;
}

TranscriptLine read_transcript_line(const json::Value& line) {
  const json::Keys keys(line);
  TranscriptLine read{keys.required<json::Text>("channel"), speaker_number(keys.find("speaker")),
                      keys.required<json::Text>("text"), std::nullopt};
  // Without this key the count stays nullopt, and windowing estimates the line instead.
  if (const auto* count = keys.find("tokenCount")) read.token_count = json::Unsigned{}.read(*count);
  return read;
}

std::vector<TranscriptLine> read_transcript_lines(const json::Value& lines) {
  if (!lines.is_array()) throw json::Refused{};
  std::vector<TranscriptLine> read;
  read.reserve(lines.size());
  // One refused line refuses the whole list; skipping it would shift the positions that chunks and
  // windows report.
  for (const auto& line : lines) read.push_back(read_transcript_line(line));
  return read;
}

}  // namespace pelko::summary
