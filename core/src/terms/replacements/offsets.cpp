/*
 * Carries grapheme ranges of the original text over to the corrected one, using the points
 * recorded during the replacement pass.
 */
#include "terms/replacements/offsets.h"

#include <algorithm>

#include "terms/replacements/matching.h"
#include "text/segments.h"
#include "text/trim.h"
#include "text/unicode.h"

namespace pelko::replacements {

// Finds the first recorded point at or after the position; this needs the original points in
// rising order. With original points 0, 1, 2, 5 and corrected points 0, 1, 2, 7, position 3 lies
// inside the replaced span and maps to 7. Positions past the end map to the last corrected point.
std::uint64_t map_position(const ReplacementPoints& points, std::uint64_t position) {
  const auto found = std::lower_bound(points.original.begin(), points.original.end(), position);
  if (found == points.original.end()) return points.corrected.back();
  return points.corrected[static_cast<std::size_t>(found - points.original.begin())];
}

std::vector<RebuiltSegment> rebuild_segments(std::string_view corrected, const ReplacementPoints& points,
                                             const std::vector<SegmentRange>& segments) {
  const Graphemes graphemes(corrected);
  const std::uint64_t count = graphemes.size();
  std::vector<RebuiltSegment> rebuilt;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    // Neighbouring graphemes can merge once the corrected text is cut anew, so a recorded point
    // may exceed the count and has to be limited.
    const std::uint64_t start = std::min(map_position(points, segments[s].start), count);
    // A range past every representable position simply reaches the end.
    const std::uint64_t original_end =
        segments[s].length > UINT64_MAX - segments[s].start ? UINT64_MAX : segments[s].start + segments[s].length;
    const std::uint64_t end = std::min(map_position(points, original_end), count);
    // A segment lying wholly inside one replaced span can have both ends mapped to the same point,
    // and is then dropped.
    if (start >= end) continue;
    const std::string_view piece = graphemes.span(start, end - start);
    // Line feeds survive the trimming, so a piece holding only a line feed is still reported.
    const std::string_view trimmed = text::trim(piece, [](char32_t c) { return c != U'\n' && text::is_white_space(c); });
    if (trimmed.empty()) continue;
    // Moves the start past the leading spaces that were trimmed: a piece " hi " at 4 is reported
    // with start 5 and length 2.
    std::uint64_t spaces = 0;
    while (start + spaces < end && graphemes.at(start + spaces) == " ") ++spaces;
    rebuilt.push_back({s, std::string(trimmed), start + spaces, text::grapheme_count(trimmed)});
  }
  return rebuilt;
}

json::Value numbers_to_json_array(const std::vector<std::uint64_t>& numbers) {
  json::Value array = json::Value::array();
  for (const std::uint64_t n : numbers) array.push_back(n);
  return array;
}

}  // namespace pelko::replacements
