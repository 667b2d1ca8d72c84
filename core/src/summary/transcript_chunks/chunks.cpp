/*
 * Groups transcript lines by estimated tokens, returning positions in the input rather than copies
 * of the lines. Chunks are built in two passes: the first cuts the lines into disjoint runs, the
 * second puts the tail of the preceding run in front of each later one. Windows use a coarser
 * estimate and attach whole neighbouring groups as context.
 */
#include "summary/transcript_chunks/chunks.h"

#include <algorithm>
#include <limits>

#include "summary/token_meter/token_meter.h"

namespace pelko::summary {
namespace {

// A fixed index makes a line's estimate independent of its position.
constexpr std::uint64_t estimate_index = 999;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::string estimate_form(const TranscriptLine& line) {
  return numbered_line(estimate_index, line_tag(line.channel, line.speaker), line.text);
}

// A count supplied with the line replaces the estimate. Chunk splitting does not consult it.
std::uint64_t estimate_window_tokens(const TranscriptLine& line) {
  if (line.token_count) return *line.token_count;
  return std::max<std::uint64_t>(character_tokens(estimate_form(line), 4.0, 3.0), 1);
}

}  // namespace

// Channel "mic" with text "hello" is measured as "[999][mic] hello": 16 ASCII characters, so 8
// tokens.
std::uint64_t estimate_line_tokens(const TranscriptLine& line) {
  return character_tokens(estimate_form(line), default_ascii_characters_per_token,
                          default_other_characters_per_token);
}

std::vector<LinePositions> split_lines_into_chunks(const std::vector<TranscriptLine>& lines,
                                                   const ChunkStrategy& strategy) {
  std::vector<std::uint64_t> estimates;
  estimates.reserve(lines.size());
  for (const auto& line : lines) estimates.push_back(estimate_line_tokens(line));

  // Leaves room for the overlap added later: 5000 - 300 = 4700 for eight-k-v2. The comparison
  // keeps the unsigned subtraction from wrapping.
  const std::uint64_t limit =
      strategy.overlap_tokens > strategy.hard_tokens ? 0 : strategy.hard_tokens - strategy.overlap_tokens;
  std::vector<LinePositions> primary;
  LinePositions open;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The check for an open chunk lets a line above the limit form its own chunk instead of
    // closing an empty one. With a limit of 4700 and a sum of 3900, a line of 900 starts a new
    // chunk.
    if (!open.empty() && saturating_add(sum, estimates[i]) > limit) {
      primary.push_back(std::move(open));
      // A moved-from vector has unspecified contents, so it is cleared before reuse.
      open.clear();
      sum = 0;
    }
    open.push_back(i);
    sum = saturating_add(sum, estimates[i]);
    if (sum >= strategy.target_tokens) {
      primary.push_back(std::move(open));
      open.clear();
      sum = 0;
    }
  }
  if (!open.empty()) primary.push_back(std::move(open));

  std::vector<LinePositions> chunks;
  chunks.reserve(primary.size());
  for (std::size_t k = 0; k < primary.size(); ++k) {
    LinePositions chunk;
    if (k > 0 && strategy.overlap_tokens > 0) {
      const auto& previous = primary[k - 1];
      // Primary chunks are never empty, so this cannot wrap. The last line is taken even when it
      // alone exceeds the overlap.
      std::size_t first = previous.size() - 1;  // the last line is always carried
      std::uint64_t carried = estimates[previous[first]];
      // Walks back while the tail fits. For an overlap of 300 and final estimates 150, 120, 100,
      // it carries the last two (220), as a third would make 370.
      while (first > 0) {
        const std::uint64_t next = saturating_add(carried, estimates[previous[first - 1]]);
        if (next > strategy.overlap_tokens) break;
        carried = next;
        --first;
      }
      chunk.assign(previous.begin() + static_cast<std::ptrdiff_t>(first), previous.end());
    }
    chunk.insert(chunk.end(), primary[k].begin(), primary[k].end());
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

std::vector<Window> split_lines_into_windows(const std::vector<TranscriptLine>& lines, std::uint64_t target_tokens) {
  std::vector<LinePositions> cores;
  LinePositions open;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line joins before the test, so a window can pass the target: 50, 20 and 30 close at 100
    // for a target of 80.
    open.push_back(i);
    sum = saturating_add(sum, estimate_window_tokens(lines[i]));
    if (sum >= target_tokens) {
      cores.push_back(std::move(open));
      open.clear();
      sum = 0;
    }
  }
  if (!open.empty()) cores.push_back(std::move(open));

  std::vector<Window> windows(cores.size());
  for (std::size_t k = 0; k < cores.size(); ++k) {
    // Cores are copied, not moved, because the neighbouring windows read them too.
    if (k > 0) windows[k].before = cores[k - 1];
    if (k + 1 < cores.size()) windows[k].after = cores[k + 1];
    windows[k].core = cores[k];
  }
  return windows;
}

}  // namespace pelko::summary
