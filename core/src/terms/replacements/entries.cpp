/*
 * Offers the replacement pass as three C entry points that read the same rules and text. The first
 * returns only the corrected text, the second adds the lists that align it with the original, and
 * the third uses those lists to carry timed segments over to the corrected text.
 */
#include "json/entry.h"
#include "pelko_core.h"
#include "terms/replacements/offsets.h"
#include "terms/replacements/rules.h"

namespace pelko::replacements {
namespace {

using json::Keys;
using json::Value;

Value apply_answer(const Keys& keys) {
  const auto request = read_replacement_request(keys);
  return {{"corrected", apply_replacement_rules(request.rules, request.text)}};
}

Value apply_with_offsets_answer(const Keys& keys) {
  const auto request = read_replacement_request(keys);
  ReplacementPoints points;
  // The two lists grow together, so equal indexes belong together. Replacing "foo" with "hello" in
  // "a foo b" gives the original points 0, 1, 2, 5, 6, 7 and the corrected points 0, 1, 2, 7, 8,
  // 9.
  std::string corrected = apply_replacement_rules(request.rules, request.text, &points);
  return {{"corrected", std::move(corrected)},
          {"correctedPoints", numbers_to_json_array(points.corrected)},
          {"originalPoints", numbers_to_json_array(points.original)}};
}

SegmentRange segment_range(const Value& segment) {
  const Keys fields(segment);
  return {fields.required<json::Unsigned>("textStart"), fields.required<json::Unsigned>("textLength")};
}

// Runs the pass once and keeps its points, then maps all segment ranges through them. The ranges
// count graphemes of the original text, while the returned starts and lengths count those of the
// corrected one.
Value rebuild_segments_answer(const Keys& keys) {
  const auto request = read_replacement_request(keys);
  const auto segment_values = keys.required<json::Records>("segments");
  ReplacementPoints points;
  std::string corrected = apply_replacement_rules(request.rules, request.text, &points);
  std::vector<SegmentRange> ranges;
  ranges.reserve(segment_values.size());
  for (const Value& segment : segment_values) ranges.push_back(segment_range(segment));
  Value segments = Value::array();
  for (auto& segment : rebuild_segments(corrected, points, ranges)) {
    // Segments left with nothing are missing from the answer, so the index can have gaps: if the
    // second of three vanishes, 0 and 2 remain.
    segments.push_back({{"index", segment.index},
                        {"text", std::move(segment.text)},
                        {"textLength", segment.length},
                        {"textStart", segment.start}});
  }
  return {{"corrected", std::move(corrected)}, {"segments", std::move(segments)}};
}

}  // namespace
}  // namespace pelko::replacements

extern "C" {

char* pelko_replacements_apply(const char* request) {
  return pelko::json::answer_keys(request, pelko::replacements::apply_answer);
}

char* pelko_replacements_apply_with_offsets(const char* request) {
  return pelko::json::answer_keys(request, pelko::replacements::apply_with_offsets_answer);
}

char* pelko_replacements_rebuild_segments(const char* request) {
  return pelko::json::answer_keys(request, pelko::replacements::rebuild_segments_answer);
}

}
