#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pelko::summary {

// A transcript line as the summary passes show it to the model.
struct TranscriptLine {
  std::string channel;
  std::optional<std::uint64_t> speaker;  // 1 or more; none otherwise
  std::string text;
  std::optional<std::uint64_t> token_count;  // windows only: a count the caller already knows
};

// A line's speaker number: a JSON integer of at least 1, else none (0, negatives, fractions and
// other kinds count as no speaker).
std::optional<std::uint64_t> speaker_number(const json::Value* speaker);

// "speaker2" for a numbered speaker, else the channel unchanged.
std::string line_tag(std::string_view channel, std::optional<std::uint64_t> speaker);

// "[index][tag] text".
std::string numbered_line(std::uint64_t index, std::string_view tag, std::string_view text);

// A line object with a text "channel" and a text "text"; refuses anything else.
TranscriptLine read_transcript_line(const json::Value& line);
std::vector<TranscriptLine> read_transcript_lines(const json::Value& lines);

}  // namespace pelko::summary
