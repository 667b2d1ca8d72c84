#pragma once

#include <cstdint>
#include <vector>

#include "summary/routes/routes.h"
#include "summary/transcript_chunks/transcript_lines.h"

namespace pelko::summary {

// Positions of lines in the transcript.
using LinePositions = std::vector<std::size_t>;

// The line written with the index 999, at two ASCII characters per token.
std::uint64_t estimate_line_tokens(const TranscriptLine& line);

// Primary chunks closed at the target or before they pass the hard limit less the overlap, then
// each later chunk led by the tail of the primary chunk before it.
std::vector<LinePositions> split_lines_into_chunks(const std::vector<TranscriptLine>& lines,
                                                   const ChunkStrategy& strategy);

struct Window {
  LinePositions before;
  LinePositions core;
  LinePositions after;
};

inline constexpr std::uint64_t default_window_target_tokens = 80;

// Windows closed once their lines reach the target, each with its neighbours as context.
std::vector<Window> split_lines_into_windows(const std::vector<TranscriptLine>& lines, std::uint64_t target_tokens);

}  // namespace pelko::summary
