#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "terms/replacements/rules.h"

namespace pelko::replacements {

// A timed piece of the original text, in graphemes.
struct SegmentRange {
  std::uint64_t start;
  std::uint64_t length;
};

// A segment carried over to the corrected text.
struct RebuiltSegment {
  std::uint64_t index;
  std::string text;
  std::uint64_t start;
  std::uint64_t length;
};

// Where a position of the original text lands in the corrected one: inside a replaced span, at
// the end of what the rule wrote.
std::uint64_t map_position(const ReplacementPoints& points, std::uint64_t position);

// The segments that still cover something once trimmed, each with its place in `segments`.
std::vector<RebuiltSegment> rebuild_segments(std::string_view corrected, const ReplacementPoints& points,
                                             const std::vector<SegmentRange>& segments);

json::Value numbers_to_json_array(const std::vector<std::uint64_t>& numbers);

}  // namespace pelko::replacements
