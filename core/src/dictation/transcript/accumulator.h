#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pelko::transcript {

// Where one recognised segment lies in the running text (in graphemes), with its timing.
struct TranscriptSegment {
  std::string text;
  std::size_t text_start = 0;
  std::size_t text_length = 0;
  double start = 0;
  double duration = 0;
  double confidence = 0;
};

json::Value segment_to_json(const TranscriptSegment& segment);

// Nothing before the first segment, one space before every later one.
std::string_view separator_after(bool running_text_empty);

// The segment of a trimmed, non-empty text appended after a running text of `running_length`
// graphemes and the separator.
TranscriptSegment appended_segment(std::string text, std::size_t running_length, std::string_view separator,
                                   double start, double duration, double confidence);

}  // namespace pelko::transcript
